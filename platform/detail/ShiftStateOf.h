#pragma once
#include "platform/widgets/ShiftState.h"

// The keys and buttons of a Qt input event, as a shift state.
TShiftState ShiftStateOf(unsigned qtModifiers, unsigned qtButtons);
