// Faults from outside: hung windows, churn, very many windows, hostile titles, racing instances.
#include "e2e.h"
