#pragma once
// The window toolkit in one include.
#include "platform/forms/application.h"
#include "platform/forms/basics.h"
#include "platform/forms/combobox.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/fit.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/forms/wheel.h"
