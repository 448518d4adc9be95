#include "bench/Figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Picsifter.h"
#include "bench/LibjpegFloor.h"
#include "bench/Measure.h"
#include "filelist/DDListBox.h"
#include "platform/detail/PlatformOnly.h"
#include "platform/graphics/BackgroundDecoder.h"
#include "platform/graphics/DecodedBitmaps.h"
#include "platform/widgets/Image.h"
#include "tests/support/JpegFixtures.h"

namespace {

constexpr int kRows = 40;
constexpr double kRowsPerSecond = 8;
constexpr int kMoveEveryMs = 8;  // a mouse reports its moves about this often

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;  // the kernel says kB
    return 0;
}

struct Scan {
    double longestBlockMs = 0;
    double arrivalToSharpMs = 0;
    long thrownAway = 0;  // decodes that ran to their end for rows the pointer had left
};

// The pointer moves down the list at a steady speed, as a hand scanning a card does, and rests on the
// last row. A 1 ms timer beside it sees how long the event loop was kept from it.
Scan ScanDown(TDDListBox& list, TImage& image)
{
    const int rowHeight = list.ItemHeight();
    // The pointer rests on the first row before the scan, as a hand does before it sets off: that
    // row and the next ones are decoded meanwhile.
    list.MouseMove(TShiftState(), 20, rowHeight / 2);
    do {
        QCoreApplication::processEvents();
        WaitForBackgroundDecodes();
    } while (image.SharpPictureOwed() || image.DecodingAhead());
    QCoreApplication::processEvents();
    const BackgroundDecodeCounts before = CountBackgroundDecodes();
    Scan scan;
    QElapsedTimer clock;
    QEventLoop loop;

    bool arrived = false;
    qint64 arrival = 0;
    auto paintedSharp = [&] {
        if (!arrived || image.SharpPictureOwed() || !loop.isRunning())
            return;
        image.Widget(PlatformOnly())->repaint();
        scan.arrivalToSharpMs = (clock.nsecsElapsed() - arrival) / 1e6;
        loop.quit();
    };

    // Also looks, after the arrival, for the decode's end.
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    qint64 lastTick = -1;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTick >= 0)
            scan.longestBlockMs = std::max(scan.longestBlockMs, (now - lastTick) / 1e6 - 1);
        lastTick = now;
        paintedSharp();
    });

    QTimer pointer;
    pointer.setTimerType(Qt::PreciseTimer);
    pointer.setInterval(kMoveEveryMs);
    QObject::connect(&pointer, &QTimer::timeout, [&] {
        const double row = clock.elapsed() / 1000.0 * kRowsPerSecond;
        const int y = static_cast<int>(std::min(row, kRows - 0.5) * rowHeight);
        const int before = list.ItemIndex();
        const qint64 moved = clock.nsecsElapsed();
        list.MouseMove(TShiftState(), 20, y);
        if (list.ItemIndex() == kRows - 1 && before != kRows - 1) {
            arrived = true;
            arrival = moved;
            pointer.stop();
        }
        paintedSharp();
    });
    clock.start();
    watch.start();
    pointer.start();
    loop.exec();
    watch.stop();
    const BackgroundDecodeCounts after = CountBackgroundDecodes();
    scan.thrownAway = after.thrownAway - before.thrownAway;
    return scan;
}

}  // namespace

// Forty distinct 24-megapixel files (copies, not links: each its own inode), scanned at 8 rows a second.
void HoverScanFigures(const BenchInputs& inputs, TForm1& window)
{
    const std::string folder = inputs.Path("scan/");
    std::filesystem::create_directory(folder);
    for (int i = 0; i < kRows; ++i)
        WriteBytes(folder + "IMG_" + std::to_string(2000 + i) + ".JPG", inputs.baseline);
    TDDListBox& list = *window.DDListBox2;
    TImage& image = *window.Image2;
    list.SetDirectory(folder);
    // Tall enough for all forty rows: the scan is of the pointer, not of the scrolling.
    const int height = list.Height();
    list.SetHeight((kRows + 2) * list.ItemHeight());
    list.SetTopIndex(0);
    QCoreApplication::processEvents();
    WaitForBackgroundDecodes();
    DecodedBitmaps::Shared().Clear();

    std::vector<unsigned char> pixels;
    const Sample eighth = Measure([&] { DecodeWithLibjpeg(inputs.baseline, 1, pixels); });
    const Scan scan = ScanDown(list, image);
    WaitForBackgroundDecodes();
    QCoreApplication::processEvents();
    const double resident = ResidentMegabytes();

    PrintFigure("hover scan: longest event-loop block (vs 1/8)", {{scan.longestBlockMs, 0}, eighth}, "<= 16 ms");
    PrintFigure("hover scan: last row, arrival to sharp (vs 1/8)", {{scan.arrivalToSharpMs, 0}, eighth}, "<= 20 ms");
    std::printf("%-46s %8ld    %8d    %6s %9s  %s\n", "hover scan: passed-over decodes run to end", scan.thrownAway, kRows - 1,
                "", "", "0 (vs rows passed)");
    PrintMegabytes("memory: resident after the hover scan", resident, 0, "<= 120 MB");
    list.SetHeight(height);
    std::filesystem::remove_all(folder);
}
