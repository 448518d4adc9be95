/*
 * Throws EInvalidGraphic when either side is over 32767 or the area is over kMaxDecodedPixels.
 */
#include "platform/widgets/NaturalSizeWindow.h"

#include <string>

#include "platform/graphics/JpegDecoder.h"
#include "platform/runtime/Exceptions.h"

namespace {
constexpr int kMaxWindowSide = 32767;
}

void CheckNaturalSizeWindow(int width, int height)
{
    // The side checks short-circuit first, and the area is multiplied in long long, so 1200 × 800
    // compares 960000 against the bound.
    if (width > kMaxWindowSide || height > kMaxWindowSide ||
        static_cast<long long>(width) * height > kMaxDecodedPixels)
        throw EInvalidGraphic("The picture is too large to show at its natural size (" + std::to_string(width) +
                              " \u00d7 " + std::to_string(height) + " pixels)");
}
