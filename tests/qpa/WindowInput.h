#pragma once
// Real mouse and key input routed through the window of two panes, as a user gives it. Include only from
// the QPA test executable: Qt Test's mouse functions must be in QPA mode everywhere in it.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Image.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/PicturesArrived.h"

class WindowInput : public PaneFixture {
protected:
    // Photos P01.jpg, P02.jpg... of one colour each, all in view in a list.
    static constexpr std::uint32_t kColours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00,
                                                 0x00ffff, 0xff00ff, 0xffffff, 0x000000};
    static std::string P(int n) { return "P0" + std::to_string(n) + ".jpg"; }
    void NumberedPhotos(const std::string& folder, int count)
    {
        for (int n = 1; n <= count; ++n)
            Photo(folder + "/" + P(n), 64, 48, kColours[n - 1]);
    }

    static QWidget* Viewport(TDDListBox* list) { return static_cast<QAbstractScrollArea*>(list->Widget(PlatformOnly()))->viewport(); }
    QWindow* Window() { return form_->Widget(PlatformOnly())->windowHandle(); }
    QPoint InWindow(TDDListBox* list, QPoint p) { return Viewport(list)->mapTo(form_->Widget(PlatformOnly()), p); }
    // The middle of the row of entry index (with the list scrolled to its top).
    QPoint Row(TDDListBox* list, int index) { return InWindow(list, {20, index * 20 + 10}); }

    void MoveOver(TDDListBox* list, int index) { QTest::mouseMove(Window(), Row(list, index)); }
    void ClickOn(TDDListBox* list, int index, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        MoveOver(list, index);
        QTest::mouseClick(Window(), Qt::LeftButton, keys, Row(list, index));
    }

    // Press on entry index of from, move in steps to the target list and release there.
    void Drag(TDDListBox* from, int index, TDDListBox* to, Qt::KeyboardModifiers keys)
    {
        QPoint start = Row(from, index);
        QPoint end = InWindow(to, {20, 50});
        QTest::mouseMove(Window(), start);
        QTest::mousePress(Window(), Qt::LeftButton, keys, start);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(Window(), start + (end - start) * step / 8);
        QTest::mouseRelease(Window(), Qt::LeftButton, keys, end);
        QApplication::processEvents();
    }

    // Right-clicks entry index and chooses the menu item of access key; whileOpen looks at the window
    // while the menu is open.
    void Menu(TDDListBox* list, int index, Qt::Key key, const std::function<void()>& whileOpen = {})
    {
        MoveOver(list, index);
        QTimer::singleShot(0, [key, whileOpen] {
            if (whileOpen)
                whileOpen();
            if (QWidget* menu = QApplication::activePopupWidget())
                QTest::keyClick(menu, key);
        });
        QTimer::singleShot(2000, [] {
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        });
        QTest::mouseClick(Window(), Qt::RightButton, Qt::NoModifier, Row(list, index));
        QApplication::processEvents();
    }

    // The colour at the middle of a pane's preview, as painted.
    static QRgb PreviewColour(const Pane& pane)
    {
        UntilPicturesArrive();
        QImage shot = pane.image->Widget(PlatformOnly())->grab().toImage();
        return shot.pixel(shot.width() / 2, shot.height() / 2);
    }

    // JPEG colours come back near, not exact.
    static bool Near(QRgb pixel, std::uint32_t colour)
    {
        auto near = [](int a, int b) { return std::abs(a - b) <= 16; };
        return near(qRed(pixel), (colour >> 16) & 0xff) && near(qGreen(pixel), (colour >> 8) & 0xff) &&
               near(qBlue(pixel), colour & 0xff);
    }

    // Selected entries of a list, by name.
    static std::vector<std::string> SelectedNames(const TDDListBox* list)
    {
        std::vector<std::string> names;
        for (int i = 0; i < list->Items().Count(); ++i)
            if (list->Selected(i))
                names.push_back(list->Items()[i]);
        return names;
    }
};
