#pragma once
#include "platform/widgets/ShiftState.h"

// A key with its modifiers as the widget library codes it: the virtual-key code (for letters and
// digits their ASCII capital) plus 16384 for Ctrl, 8192 for Shift, 32768 for Alt.
int ShortCut(int key, TShiftState shift);
