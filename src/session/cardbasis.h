#pragma once
// The card basis lives in core beside the record kind; include core/cardbasis.h.
#include "core/cardbasis.h"
