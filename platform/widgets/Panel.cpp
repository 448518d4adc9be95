/*
 * A panel whose Qt view paints up to two bevels and a centred caption. The setters store state and
 * call Invalidate so the view repaints. Layout properties reach the setters through SetProperty,
 * and unknown names fall through to TWinControl.
 */
#include "platform/widgets/Panel.h"

#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Layout.h"

namespace {
// Any text other than the two matched names maps to bvNone.
TBevelCut BevelCutOf(const std::string& name)
{
    return name == "bvLowered" ? bvLowered : name == "bvRaised" ? bvRaised : bvNone;
}

class PanelView : public QWidget {
public:
    TPanel* Owner = nullptr;
    QString Caption;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect r = rect();
        // The outer bevel is drawn first, then the inner one. Each drawn bevel shrinks the rect by
        // a pixel on every side, so the caption sits inside both.
        for (TBevelCut cut : {Owner->BevelOuter(), Owner->BevelInner()}) {
            if (cut == bvNone)
                continue;
            qDrawShadeRect(&painter, r, palette(), cut == bvLowered, 1);
            r.adjust(1, 1, -1, -1);
        }
        painter.drawText(r, Qt::AlignCenter, Caption);
    }
};
}

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, new PanelView)
{
    // paintEvent dereferences Owner, so this back-pointer must be set before the view's first
    // paint.
    static_cast<PanelView*>(Widget(PlatformOnly()))->Owner = this;
}

void TPanel::SetBevelInner(TBevelCut cut)
{
    FBevelInner = cut;
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut cut)
{
    FBevelOuter = cut;
    Invalidate();
}

bool TPanel::SetCaption(const std::string& caption)
{
    static_cast<PanelView*>(Widget(PlatformOnly()))->Caption = QString::fromStdString(caption);
    Invalidate();
    return true;
}

bool TPanel::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    // Returns true for both bevel names; any other name returns the base class's answer.
    if (name == "BevelInner")
        SetBevelInner(BevelCutOf(value.Text()));
    else if (name == "BevelOuter")
        SetBevelOuter(BevelCutOf(value.Text()));
    else
        return TWinControl::SetProperty(name, value, context);
    return true;
}
