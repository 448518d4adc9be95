/*
 * Chooses a graphic class by extension, loads the file into it, and only then installs it, telling
 * OnChange listeners.
 */
#include "platform/graphics/Picture.h"

#include "platform/graphics/JpegImage.h"
#include "platform/runtime/Exceptions.h"

#include <algorithm>
#include <cctype>

namespace {

// The text after the last dot of the file's name, or nothing when the name has no dot.
std::string Extension(const std::string& fileName)
{
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a directory, so "dir.v2/photo" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return fileName.substr(dot + 1);
}

bool IsJpegExtension(std::string extension)
{
    // Each char passes through unsigned char, so bytes above 127 give tolower a valid argument.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "jpg" || extension == "jpeg";
}

}  // namespace

void TPicture::LoadFromFile(const std::string& fileName)
{
    const std::string extension = Extension(fileName);
    if (!IsJpegExtension(extension))
        throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
    // The image is loaded fully before Assign. A load that throws therefore leaves FGraphic as it
    // was and fires no OnChange.
    auto image = std::make_shared<TJPEGImage>();
    image->LoadFromFile(fileName);
    Assign(std::move(image));
}

int TPicture::Width() const
{
    return FGraphic ? FGraphic->Width() : 0;
}

int TPicture::Height() const
{
    return FGraphic ? FGraphic->Height() : 0;
}

void TPicture::Assign(std::shared_ptr<TGraphic> graphic)
{
    FGraphic = std::move(graphic);
    if (OnChange)
        OnChange();
}
