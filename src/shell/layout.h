#pragma once
// Where the large windows' fits went; kept until no window includes it.
#include "documents/carnets/carnetfit.h"
#include "shipmentreports/listfit.h"
#include "statements/statementfit.h"
