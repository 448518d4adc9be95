#pragma once
#include "platform/Control.h"

class QKeySequence;

// A key with its modifiers as the widget library codes it: the virtual-key code (for letters and
// digits their ASCII capital) plus 16384 for Ctrl, 8192 for Shift, 32768 for Alt.
int ShortCut(int key, TShiftState shift);

// Platform side: the same key for Qt.
QKeySequence KeySequenceOf(int shortCut);
