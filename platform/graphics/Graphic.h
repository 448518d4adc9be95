#pragma once

class QPainter;
class QRect;

// A picture held in memory that can draw itself at any size.
class TGraphic {
public:
    virtual ~TGraphic() = default;
    // Natural size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    // Draws the picture scaled into dest. Throws an Exception when the data cannot be decoded;
    // what could be decoded before the damage may already have been drawn.
    virtual void Draw(QPainter& painter, const QRect& dest) = 0;
    // Draws a quick stand-in for the picture into dest when one is at hand and Draw would have work
    // to do; false, having drawn nothing, otherwise.
    virtual bool DrawDraft(QPainter&, const QRect&) { return false; }
};
