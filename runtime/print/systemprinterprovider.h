#pragma once

#include "runtime/print/printerprovider.h"

namespace rt::print {

// The printers the spooler knows (CUPS on Linux, the print spooler on Windows).
class SystemPrinterProvider : public PrinterProvider
{
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    QString spoolerRefusal(const QString &printerName) const override;
};

} // namespace rt::print
