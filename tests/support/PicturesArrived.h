#pragma once
#include <QApplication>

#include "platform/graphics/BackgroundDecoder.h"
#include "platform/widgets/Image.h"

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

// The same, and until the pictures around the one shown have been decoded ahead, as they are while
// the pointer rests.
inline void UntilDecodedAhead(const TImage& image)
{
    UntilPicturesArrive();
    for (int round = 0; round < 100 && image.DecodingAhead(); ++round)
        UntilPicturesArrive();
}
