#pragma once
#include <QApplication>

#include "platform/BackgroundDecoder.h"

// Lets the pictures being decoded in the background arrive and be painted, as they are once the
// pointer rests: pending paints ask for their decodes, the decodes end, their bitmaps are handed
// over and painted.
inline void UntilPicturesArrive()
{
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        WaitForBackgroundDecodes();
    }
    QApplication::processEvents();
}
