/*
 * Loads a picture from a file. On failure it rethrows the error as the same kind, with the file's
 * path after the message, unless the message already holds that path.
 */
#include "filelist/PictureFile.h"

#include "platform/graphics/Picture.h"
#include "platform/runtime/Exceptions.h"

namespace {
std::string NamingTheFile(const std::string& message, const std::string& path)
{
    if (message.find(path) != std::string::npos)
        return message;
    std::string text = message;
    // A trailing period goes before the path is added: "Bad data." for /c/a.jpg becomes "Bad data:
    // /c/a.jpg".
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text + ": " + path;
}
}

void LoadPictureFile(TPicture& picture, const std::string& path)
{
    try {
        picture.LoadFromFile(path);
    } catch (const EJPEGError& e) {
        throw EJPEGError(NamingTheFile(e.what(), path));
    } catch (const EFOpenError& e) {
        throw EFOpenError(NamingTheFile(e.what(), path));
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic(NamingTheFile(e.what(), path));
    } catch (const Exception& e) {
        throw Exception(NamingTheFile(e.what(), path));
    }
}
