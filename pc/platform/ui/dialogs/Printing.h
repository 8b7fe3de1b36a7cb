// Printer device contexts over QPrinter. A context made here draws through the drawing layer
// (StartDoc, StartPage, EndPage, EndDoc, GetDeviceCaps); its printer lives until DeleteDC. A
// printer with an output file writes a PDF there; otherwise it prints to the named (or default)
// printer of the system.
#pragma once

#include "window/WindowApi.h"

#include <string>

namespace ui {

struct PrinterChoice {
    std::string printerName; // empty: the default printer
    std::string outputFile;  // non-empty: write a PDF to this file
    int copies = 1;
};

HDC CreatePrinterContext(const PrinterChoice& choice);
// Lets go of the printers whose contexts were deleted.
void ReleaseUnusedPrinters();
// The name of the system's default printer, or empty when there is none.
std::string DefaultPrinterName();

} // namespace ui
