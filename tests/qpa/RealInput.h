#pragma once
// Included after `#define QTEST_QPA_MOUSE_HANDLING` and <QTest>: every event goes through the window.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <functional>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Menus.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/PicturesArrived.h"

// The two panes driven through their window as a user does: pointer moves, presses, drags and the popup
// menu, with what the user sees afterwards (highlighted rows, preview colour, check marks).
class RealInput : public PaneFixture {
protected:
    static QWidget* Viewport(const TDDListBox* list)
    {
        return static_cast<QAbstractScrollArea*>(list->Widget(PlatformOnly()))->viewport();
    }
    QWindow* Window() { return form_->Widget(PlatformOnly())->windowHandle(); }
    QPoint InWindow(const TDDListBox* list, QPoint p) { return Viewport(list)->mapTo(form_->Widget(PlatformOnly()), p); }
    static QPoint RowPoint(int row) { return {30, row * 20 + 10}; }

    void MoveOver(const TDDListBox* list, int row) { QTest::mouseMove(Window(), InWindow(list, RowPoint(row))); }
    void ClickRow(const TDDListBox* list, int row, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(Window(), Qt::LeftButton, keys, InWindow(list, RowPoint(row)));
    }

    // Presses on a row of one list with keys held, moves in steps to a row of another (or the same) list
    // and releases there; keys are released after the button, as a hand lets go.
    void Drag(const TDDListBox* from, int fromRow, const TDDListBox* to, int toRow, Qt::KeyboardModifiers keys = {})
    {
        QPoint start = InWindow(from, RowPoint(fromRow));
        QPoint end = InWindow(to, RowPoint(toRow));
        QTest::mouseMove(Window(), start);
        QTest::mousePress(Window(), Qt::LeftButton, keys, start);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(Window(), start + (end - start) * step / 8);
        QTest::mouseRelease(Window(), Qt::LeftButton, keys, end);
        QApplication::processEvents();
    }

    // Right-clicks a row and hands the menu that opens to act, which must close it (by choosing an item or
    // with Esc). A menu left open is closed after two seconds and fails the test.
    void WithMenu(const TDDListBox* list, int row, std::function<void(QMenu*)> act)
    {
        bool opened = false;
        QTimer::singleShot(0, [&opened, act] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu opened";
            opened = true;
            act(menu);
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ADD_FAILURE() << "the menu was left open";
                popup->close();
            }
        });
        guard.start(2000);
        QTest::mouseClick(Window(), Qt::RightButton, {}, InWindow(list, RowPoint(row)));
        QApplication::processEvents();
        EXPECT_TRUE(opened);
    }

    // Chooses an item of an open menu with the mouse: over it, then a click.
    static void ClickItem(QMenu* menu, int position)
    {
        QAction* action = menu->actions().at(position);
        QPoint at = menu->actionGeometry(action).center();
        QTest::mouseMove(menu->windowHandle(), at);
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, at);
    }

    // The check marks the menu of a list shows when it is opened: "&Auto Show" and "&Sorted".
    struct Marks {
        bool autoShow, sorted;
        bool operator==(const Marks&) const = default;
    };
    Marks MarksShown(const TDDListBox* list)
    {
        Marks marks{};
        WithMenu(list, 0, [&marks](QMenu* menu) {
            marks = {menu->actions().at(1)->isChecked(), menu->actions().at(3)->isChecked()};
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        return marks;
    }

    // Rows drawn highlighted in a list, read from its pixels.
    static std::vector<int> HighlightedRows(const TDDListBox* list)
    {
        QImage shot = Viewport(list)->grab().toImage();
        QColor highlight = Viewport(list)->palette().color(QPalette::Highlight);
        std::vector<int> rows;
        for (int row = 0; row < list->Items().Count() && row * 20 + 10 < shot.height(); ++row)
            if (shot.pixelColor(shot.width() - 4, row * 20 + 10) == highlight)
                rows.push_back(row);
        return rows;
    }

    // The colour at the middle of a pane's preview, as painted.
    static QColor PreviewColour(const Pane& pane)
    {
        QApplication::processEvents();  // the sharp picture follows the draft when the loop is idle
        UntilPicturesArrive();
        QImage shot = pane.image->Widget(PlatformOnly())->grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    }
    static bool Near(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16 &&
               std::abs(a.blue() - b.blue()) <= 16;
    }
};
