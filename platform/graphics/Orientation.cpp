/*
 * Maps an EXIF Orientation value to a shown size and a turned or mirrored bitmap. Values outside 2
 * to 8 leave the picture as stored.
 */
#include "platform/graphics/Orientation.h"

#include <QTransform>

bool SwapsSides(int orientation)
{
    // These four orientations include a quarter turn, so the width and height trade places.
    return orientation >= 5 && orientation <= 8;
}

QSize ShownSize(QSize stored, int orientation)
{
    return SwapsSides(orientation) ? stored.transposed() : stored;
}

QImage Orientated(const QImage& stored, int orientation)
{
    // Rotations are clockwise on screen, y growing downwards.
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:  // transposed: the main diagonal stays
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:  // transversed: the other diagonal stays
        return stored.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}
