/*
 * Builds popup menus on Qt: each TMenuItem owns a QAction whose triggering runs the item's Click,
 * and each TPopupMenu owns a QMenu holding its items' actions. A popup menu also keeps its items
 * and the widgets its shortcuts are attached to, and adds every item's action to every such
 * widget, whether the item or the widget comes first.
 */
#include "platform/widgets/Menus.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "platform/detail/KeySequenceOf.h"
#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ShortCuts.h"

QAction* TMenuItem::Action(PlatformOnly) const
{
    return FAction;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FAction(new QAction())
{
    // By default a shortcut fires only while the focus is in a widget holding the action or in one
    // of its children.
    FAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(FAction, &QAction::triggered, [this] {
        FAction->setChecked(FChecked);  // Qt flips a checkable action's mark itself; the command decides
        RunReportingErrors([this] { Click(); });
    });
}

TMenuItem::~TMenuItem()
{
    delete FAction;
}

void TMenuItem::SetCaption(const std::string& caption)
{
    FCaption = caption;
    bool separator = caption == "-";
    FAction->setSeparator(separator);
    FAction->setText(separator ? QString() : QString::fromStdString(caption));  // a separator line shows no text
}

void TMenuItem::SetChecked(bool checked)
{
    FChecked = checked;
    // Setting the check state once makes the item checkable from then on; an item whose Checked is
    // never set shows no mark.
    FAction->setCheckable(true);
    FAction->setChecked(checked);
}

void TMenuItem::SetShortCut(int shortCut)
{
    FShortCut = shortCut;
    FAction->setShortcut(KeySequenceOf(shortCut));
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

bool TMenuItem::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    if (name == "Caption")
        SetCaption(value.Text());
    else if (name == "Checked")
        SetChecked(value.Bool());
    else if (name == "ShortCut")
        SetShortCut(value.Int());
    else if (name == "OnClick")
        OnClick = context.Handler(value.Text());
    else
        return TComponent::SetProperty(name, value, context);
    // True means this item took the property; other names go on to TComponent.
    return true;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FMenu(new QMenu())
{
    QObject::connect(FMenu, &QMenu::aboutToShow, [this] {
        if (OnPopup)
            RunReportingErrors([this] { OnPopup(this); });
    });
}

TPopupMenu::~TPopupMenu()
{
    delete FMenu;
}

void TPopupMenu::Add(TMenuItem* item)
{
    FItems.push_back(item);
    FMenu->addAction(item->Action(PlatformOnly()));
    // An item added after a host was attached joins that host too, with the window-wide context
    // when the host is a window.
    for (QWidget* host : FShortCutHosts) {
        if (host->isWindow())
            item->Action(PlatformOnly())->setShortcutContext(Qt::WindowShortcut);
        host->addAction(item->Action(PlatformOnly()));
    }
}

void TPopupMenu::Popup(int X, int Y)
{
    // exec runs until the menu closes, so a chosen item's Click runs before Popup returns.
    FMenu->exec(QPoint(X, Y));
}

void TPopupMenu::AdoptLayoutChild(TComponent& child)
{
    if (auto* item = dynamic_cast<TMenuItem*>(&child))
        Add(item);
    else
        TComponent::AdoptLayoutChild(child);
}

void TPopupMenu::AttachShortCutsTo(QWidget* widget, PlatformOnly)
{
    // A widget attached twice is ignored, so no action is added to it twice.
    if (std::find(FShortCutHosts.begin(), FShortCutHosts.end(), widget) != FShortCutHosts.end())
        return;
    FShortCutHosts.push_back(widget);
    // A window's own menu answers its keys wherever the focus is in the window, and also when nothing
    // in it takes the keyboard (a window that only shows a picture).
    if (widget->isWindow())
        for (TMenuItem* item : FItems)
            item->Action(PlatformOnly())->setShortcutContext(Qt::WindowShortcut);
    for (TMenuItem* item : FItems)
        widget->addAction(item->Action(PlatformOnly()));
}
