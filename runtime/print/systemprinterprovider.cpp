#include "runtime/print/systemprinterprovider.h"

#include <QPrinterInfo>

namespace rt::print {

QStringList SystemPrinterProvider::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinterProvider::defaultPrinterName() const
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isNull() ? QString("") : name;
}

} // namespace rt::print
