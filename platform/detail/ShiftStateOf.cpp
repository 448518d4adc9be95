/*
 * Translates Qt's keyboard-modifier and mouse-button flags into the program's shift-state bits,
 * one test per flag, so any combination, including none, maps bit for bit.
 */
#include "platform/detail/ShiftStateOf.h"

#include <Qt>

TShiftState ShiftStateOf(unsigned qtModifiers, unsigned qtButtons)
{
    unsigned bits = 0;
    if (qtModifiers & Qt::ShiftModifier)
        bits |= ssShift;
    if (qtModifiers & Qt::AltModifier)
        bits |= ssAlt;
    if (qtModifiers & Qt::ControlModifier)
        bits |= ssCtrl;
    if (qtButtons & Qt::LeftButton)
        bits |= ssLeft;
    if (qtButtons & Qt::RightButton)
        bits |= ssRight;
    if (qtButtons & Qt::MiddleButton)
        bits |= ssMiddle;
    return TShiftState(bits);
}
