/*
 * Prints a bitmap fitted to one page. The output is a PDF file while PrintToPdfFile has set a
 * path, and the system's default printer otherwise.
 */
#include "platform/graphics/PrintImage.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/runtime/Exceptions.h"

namespace {
std::string& PdfFile()
{
    // Holds the path set by PrintToPdfFile and is consulted on every PrintImage call.
    static std::string path;
    return path;
}
}  // namespace

void PrintToPdfFile(const std::string& path) { PdfFile() = path; }

void PrintImage(const QImage& image, const std::string& documentName)
{
    if (!PdfFile().empty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(PdfFile()));
        printer.setDocName(QString::fromStdString(documentName));
        return PrintImageOn(image, printer);
    }
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw EPlatformError("There is no printer to print on: no default printer is installed.");
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(documentName));
    PrintImageOn(image, printer);
}

void PrintImageOn(const QImage& image, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPlatformError("The printer " + printer.printerName().toStdString() + " cannot be used.");
    QRect page = painter.viewport();
    // The picture's proportions are kept within the printable area. Example: a 4000×3000 image on
    // a 9000×12000 viewport is drawn at 9000×6750 from the top left.
    QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(page.topLeft(), size), image);
    // Ending the painter finishes the job, writing the PDF or sending the page to the printer.
    painter.end();
}
