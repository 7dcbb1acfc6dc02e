// The process-wide flags and handles.
#include "records/app_state.h"

AppStateRecord AppState;
