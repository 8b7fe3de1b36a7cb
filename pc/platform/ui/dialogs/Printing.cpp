#include "dialogs/Printing.h"

#include "gdi/Gdi.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <map>
#include <memory>

namespace {

// The printer behind each printer context made here. The drawing layer's context only borrows it,
// so it stays until that context is gone; contexts are checked when new ones are made.
std::map<HDC, std::unique_ptr<QPrinter>>& printers()
{
    static auto* m = new std::map<HDC, std::unique_ptr<QPrinter>>;
    return *m;
}

bool isLivePrinterDc(HDC dc) { return GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER; }

} // namespace

namespace ui {

void ReleaseUnusedPrinters()
{
    auto& m = printers();
    for (auto it = m.begin(); it != m.end();) {
        if (isLivePrinterDc(it->first)) ++it;
        else it = m.erase(it);
    }
}

HDC CreatePrinterContext(const PrinterChoice& choice)
{
    ReleaseUnusedPrinters();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!choice.outputFile.empty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(choice.outputFile));
    } else {
        const QString name = QString::fromStdString(choice.printerName.empty() ? DefaultPrinterName() : choice.printerName);
        if (name.isEmpty()) return nullptr;
        printer->setPrinterName(name);
        if (!printer->isValid()) return nullptr;
    }
    printer->setCopyCount(std::max(1, choice.copies));
    const HDC dc = ui::CreatePrinterDC(printer.get());
    if (!dc) return nullptr;
    printers()[dc] = std::move(printer);
    return dc;
}

std::string DefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

} // namespace ui
