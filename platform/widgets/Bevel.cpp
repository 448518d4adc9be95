/*
 * Draws a TBevel with a widget that paints either an etched frame or a sunken one-pixel panel. The
 * widget lets mouse events fall through to the controls beneath it. The shape is read from the
 * owning TBevel at each paint, so SetShape only stores it and asks for a repaint.
 */
#include "platform/widgets/Bevel.h"

#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Layout.h"

namespace {
class BevelView : public QWidget {
public:
    // Clicks reach the controls the bevel is drawn around.
    BevelView() { setAttribute(Qt::WA_TransparentForMouseEvents); }
    TBevel* Owner = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect r = rect();
        if (Owner->Shape() == bsFrame) {
            // An etched line: a shadow rectangle with a highlight one pixel inside and below it.
            painter.setPen(palette().color(QPalette::Light));
            // Both rectangles are two pixels smaller than the widget. The light one is drawn first
            // and shifted one pixel right and down, so the dark one covers most of it and a light
            // line stays beside each dark edge.
            painter.drawRect(QRect(1, 1, r.width() - 2, r.height() - 2));
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawRect(QRect(0, 0, r.width() - 2, r.height() - 2));
        } else {
            // true draws the panel sunken, and 1 is its line width.
            qDrawShadePanel(&painter, r, palette(), true, 1);
        }
    }
};
}

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner, new BevelView)
{
    // The view is built before TBevel exists, so its owner is set here, before any paint can read
    // Shape.
    static_cast<BevelView*>(Widget(PlatformOnly()))->Owner = this;
}

void TBevel::SetShape(TBevelShape shape)
{
    FShape = shape;
    Invalidate();
}

bool TBevel::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    // Any text other than bsFrame, unknown values included, gives bsBox.
    if (name == "Shape")
        SetShape(value.Text() == "bsFrame" ? bsFrame : bsBox);
    else
        return TControl::SetProperty(name, value, context);
    return true;
}
