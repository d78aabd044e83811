/*
 * Serves printer queries from names held in memory and logs each job reported to it.
 */
#include "runtime/print/fixedprinterprovider.h"

namespace rt::print {

FixedPrinterProvider::FixedPrinterProvider(const QStringList &names, const QString &defaultName)
{
    setPrinters(names, defaultName);
}

void FixedPrinterProvider::setPrinters(const QStringList &names, const QString &defaultName)
{
    m_names = names;
    m_default = defaultName.isNull() ? QString("") : defaultName;
}

QString FixedPrinterProvider::pdfTarget(const QString &printerName) const
{
    // An unlisted printer gets an empty target, which printDocument takes to mean the spooler.
    return m_names.contains(printerName) ? m_outputFile : QString();
}

void FixedPrinterProvider::jobPrinted(const PrintJob &job, int pages)
{
    printed.append(Record { job, pages });
}

} // namespace rt::print
