/*
 * Packs a key and its modifiers into one int and unpacks that int into a QKeySequence.
 */
#include "platform/widgets/ShortCuts.h"

#include "platform/detail/KeySequenceOf.h"

#include <QKeySequence>

int ShortCut(int key, TShiftState shift)
{
    return key | (shift.Contains(ssCtrl) ? 16384 : 0) | (shift.Contains(ssShift) ? 8192 : 0)
           | (shift.Contains(ssAlt) ? 32768 : 0);
}

QKeySequence KeySequenceOf(int shortCut)
{
    // Zero means no shortcut and yields an empty sequence.
    if (shortCut == 0)
        return {};
    // The low byte is the key: Ctrl+A, 16384 | 65 = 16449, gives key 65 with Qt::CTRL.
    int key = shortCut & 0xFF;
    int modifiers = 0;
    if (shortCut & 16384)
        modifiers |= Qt::CTRL;
    if (shortCut & 8192)
        modifiers |= Qt::SHIFT;
    if (shortCut & 32768)
        modifiers |= Qt::ALT;
    return QKeySequence(modifiers | key);
}
