#include "printing/printers.h"

#include "core/app_state.h"
#include "platform/platform.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr char pdfPrinter[] = "Microsoft Print to PDF";

// Where the PDF printer is not installed, a file stands in for it.
bool aim(QPrinter &printer, const QString &name)
{
    if (!QPrinterInfo::printerInfo(name).isNull())
        printer.setPrinterName(name);
    else if (name == pdfPrinter)
        printer.setOutputFileName(platform::newPdfPath());
    else
        return false;
    return true;
}

} // namespace

void Paper::applyTo(QPrinter &printer) const
{
    const bool landscape = sheet.width() > sheet.height();
    const QSizeF millimetres = QSizeF(landscape ? sheet.transposed() : sheet) / 10;
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(millimetres, QPageSize::Millimeter));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    printer.setCopyCount(copies);
}

std::unique_ptr<ReceiptPrinter> ReceiptPrinter::chosen(AppState &state)
{
    if (state.setting(setting::printerType) == setting::a4Printer)
        return std::make_unique<PrintA4>(state);
    return std::make_unique<PrintTermuli>(state);
}

ReceiptPrinter::ReceiptPrinter(AppState &state) : state(state)
{
    if (state.setting(setting::printerName).isEmpty())
        state.settings.insert(setting::printerName, pdfPrinter);
}

void ReceiptPrinter::print(const Paper &paper, const std::function<void(Page &)> &draw) const
{
    const QString name = state.setting(setting::printerName);
    QPrinter printer(QPrinter::ScreenResolution);
    if (!aim(printer, name))
        return qDebug("The printer \"%s\" is not installed", qUtf8Printable(name));
    paper.applyTo(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return qDebug("The printer \"%s\" could not be started", qUtf8Printable(name));

    const int pages = printer.supportsMultipleCopies() ? 1 : paper.copies;
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        Page page(painter, paper.sheet);
        draw(page);
    }
}
