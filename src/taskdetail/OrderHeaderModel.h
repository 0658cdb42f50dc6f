#pragma once
#include "cases/Case.h"

// The task that the detail screen shows: a market task until the worker grabs it, then the
// worker's case of it.
using OrderHeaderModel = Case;
