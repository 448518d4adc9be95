#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Graphic.h"

// The picture holder of an image control: picks the graphic class by file extension.
class TPicture {
public:
    // "jpg" and "jpeg" (any letter case) load as JPEG; anything else raises EInvalidGraphic.
    // On failure the picture keeps what it had.
    void LoadFromFile(const std::string& fileName);
    int Width() const;
    int Height() const;
    TGraphic* Graphic() const { return FGraphic.get(); }
    const std::shared_ptr<TGraphic>& SharedGraphic() const { return FGraphic; }
    void Assign(std::shared_ptr<TGraphic> graphic);
    // Fired after the picture changed.
    std::function<void()> OnChange;

private:
    std::shared_ptr<TGraphic> FGraphic;
};
