/*
 * Drives a preview for the benchmarks: HoverAndPaint asks the list to show an entry and paints it
 * at once, and UntilSharp then pumps events until the sharp picture has come, throwing after 30
 * seconds.
 */
#include "bench/PreviewDriving.h"

#include <QCoreApplication>
#include <QWidget>
#include <chrono>
#include <stdexcept>

#include "filelist/DDListBox.h"
#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Image.h"

void HoverAndPaint(TDDListBox& list, TImage& image, int index)
{
    list.ShowPicture(index);
    image.Widget(PlatformOnly())->repaint();
}

void UntilSharp(TImage& image)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (image.SharpPictureOwed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);  // the decode's arrival is one
        if (std::chrono::steady_clock::now() > giveUp)
            throw std::runtime_error("the preview never became sharp");
    }
}
