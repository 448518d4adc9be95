#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <malloc.h>
#include <unistd.h>

#include "app/Picsifter.h"
#include "bench/Figures.h"
#include "bench/Measure.h"
#include "platform/widgets/StandardClasses.h"

// Our code paths against their floors, in one process and one run: the real main window, offscreen.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The benchmark's own large inputs and scratch buffers go back to the system when let go of, so
    // that the memory figures show the program's.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    QApplication application(argc, argv);
    RegisterStandardClasses();
    const BenchInputs inputs = MakeBenchInputs();
    int status = 0;
    try {
        if (chdir(inputs.root.c_str()) != 0)  // the window lists its current folder at start
            throw std::runtime_error("Cannot enter " + inputs.root);
        TForm1 window(nullptr);
        window.Show();
        QApplication::processEvents();
        PrintHeader();
        HoverPreviewFigures(inputs, window);
        HoverScanFigures(inputs, window);
        MemoryFigure(inputs, window);
        ZoomFigure(inputs, window);
        ListingFigure(inputs, window);
        FileOperationFigures(inputs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    RemoveBenchInputs(inputs);
    return status;
}
