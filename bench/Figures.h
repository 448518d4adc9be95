/*
 * Declares the benchmark's figures, each measuring one path of the program against its floor in
 * the given main window; the file operations need no window.
 */
#pragma once
#include "bench/BenchInputs.h"

class TForm1;

// Each prints its lines of the table.
void HoverPreviewFigures(const BenchInputs& inputs, TForm1& window);
void HoverScanFigures(const BenchInputs& inputs, TForm1& window);
void MemoryFigure(const BenchInputs& inputs, TForm1& window);
void ZoomFigure(const BenchInputs& inputs, TForm1& window);
void ListingFigure(const BenchInputs& inputs, TForm1& window);
void FileOperationFigures(const BenchInputs& inputs);
