#include "platform/widgets/FontFaces.h"

std::string FaceAsWideAs(const std::string& face)
{
    // Liberation Sans keeps Arial's widths, which the old dialog face's match at small pixel heights
    // closely enough for the instructions' lines to fit as drawn; the desktop's usual sans is wider.
    if (face == "MS Sans Serif")
        return "Liberation Sans";
    return face;
}
