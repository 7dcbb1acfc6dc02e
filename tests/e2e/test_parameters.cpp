// Command-line parameters as the real program reads them: texts, captions and the filter.
#include "e2e.h"
