#pragma once
#include <string>

class QImage;
class QPrinter;

// Prints an image on the default printer, fitted to the page with its proportions kept.
// Throws EPlatformError when no printer is installed.
void PrintImage(const QImage& image, const std::string& documentName);
// From now on PrintImage writes a PDF file at path instead; empty: the default printer again.
// For tests, which have no printer and must never use one.
void PrintToPdfFile(const std::string& path);
// The same, on a printer the caller set up (a PDF file, for instance).
void PrintImageOn(const QImage& image, QPrinter& printer);
