/*
 * Draws the owner's entries and hands Qt's mouse, key and context-menu events to its TListBox,
 * each call made through RunReportingErrors. The vertical scroll bar's value is the index of the
 * top row, so painting and scrolling work in whole rows of ItemHeight pixels. UpdateScrollRange
 * keeps the range in step with the entry count and the viewport size.
 */
#include "platform/widgets/ListBoxView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <optional>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/detail/ShiftStateOf.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/ListBox.h"

ListBoxView::ListBoxView(TListBox& owner) : FOwner(owner)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking on both the widget and its viewport sends moves with no button down, so UserMove
    // sees the pointer hovering.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
}

int ListBoxView::RowsVisible() const
{
    // Only whole rows count, and both maxima keep a zero height or a tiny viewport from giving
    // zero: 100 pixels of 16-pixel rows show 6.
    return std::max(1, viewport()->height() / std::max(1, FOwner.ItemHeight()));
}

void ListBoxView::UpdateScrollRange()
{
    int rows = RowsVisible();
    // The range ends where the last page is full: 20 entries with 6 rows visible scroll from 0 to
    // 14.
    verticalScrollBar()->setRange(0, std::max(0, FOwner.Items().Count() - rows));
    verticalScrollBar()->setPageStep(rows);
    viewport()->update();
}

void ListBoxView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    int height = FOwner.ItemHeight();
    int count = FOwner.Items().Count();
    int top = verticalScrollBar()->value();
    // Only rows crossing the dirty rectangle are drawn: with top 10, a rectangle from y 0 to 99
    // and 16-pixel rows gives rows 10 to 16, cut to the last entry.
    int first = top + event->rect().top() / height;
    int last = std::min(count - 1, top + event->rect().bottom() / height);
    const QPalette& pal = palette();
    for (int i = first; i <= last; ++i) {
        QRect row(0, (i - top) * height, viewport()->width(), height);
        bool selected = FOwner.Selected(i);
        painter.fillRect(row, selected ? pal.brush(QPalette::Highlight) : pal.brush(QPalette::Base));
        painter.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        painter.drawText(row.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         QString::fromStdString(FOwner.ItemText(i)));
        // The dotted caret frame is drawn only in multi-selection mode, where the caret can sit
        // apart from the highlight, and only while the view has the keyboard.
        if (FOwner.MultiSelect() && i == FOwner.ItemIndex() && hasFocus()) {
            painter.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
            painter.drawRect(row.adjusted(0, 0, -1, -1));
        }
    }
}

void ListBoxView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void ListBoxView::mousePressEvent(QMouseEvent* event)
{
    TMouseButton button = event->button() == Qt::RightButton ? mbRight
                          : event->button() == Qt::MiddleButton ? mbMiddle
                                                                : mbLeft;
    QPoint p = event->position().toPoint();
    TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    RunReportingErrors([&] { FOwner.UserPress(button, shift, p.x(), p.y(), false); });
}

void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click of another button is handed on as a plain press; a left one carries ssDouble
    // and the double-click flag.
    if (event->button() != Qt::LeftButton)
        return mousePressEvent(event);
    QPoint p = event->position().toPoint();
    TShiftState shift(ShiftStateOf(event->modifiers(), event->buttons()).Bits() | ssDouble);
    RunReportingErrors([&] { FOwner.UserPress(mbLeft, shift, p.x(), p.y(), true); });
}

void ListBoxView::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint p = event->position().toPoint();
    RunReportingErrors([&] { FOwner.UserRelease(p.x(), p.y()); });
}

void ListBoxView::mouseMoveEvent(QMouseEvent* event)
{
    QPoint p = event->position().toPoint();
    TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    RunReportingErrors([&] { FOwner.UserMove(shift, p.x(), p.y()); });
}

namespace {
std::optional<TListBox::CaretKey> CaretKeyOf(int qtKey)
{
    using Key = TListBox::CaretKey;
    switch (qtKey) {
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_Space: return Key::Space;
    default: return std::nullopt;
    }
}
}  // namespace

void ListBoxView::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<TListBox::CaretKey> key = CaretKeyOf(event->key())) {
        const TShiftState shift = ShiftStateOf(event->modifiers(), 0);
        RunReportingErrors([&] { FOwner.UserCaretKey(*key, shift); });
        return;
    }
    // Printable text goes to type-ahead only without Ctrl, Alt or Meta, so a letter held with one
    // of them is not read as typing; other keys go to the base class.
    if (const QString text = event->text(); !text.isEmpty() && text.front().isPrint() &&
                                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        RunReportingErrors([&] { FOwner.UserText(text.toStdString()); });
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ListBoxView::contextMenuEvent(QContextMenuEvent* event)
{
    RunReportingErrors([&] { FOwner.WidgetEvent(event); });
}

// Rows are painted from the scroll bar's value, so a scroll repaints the viewport rather than
// moving its pixels.
void ListBoxView::scrollContentsBy(int, int)
{
    viewport()->update();
}
