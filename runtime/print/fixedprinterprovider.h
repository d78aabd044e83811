#pragma once

#include "runtime/print/printerprovider.h"
#include "runtime/print/printjob.h"

#include <QList>

namespace rt::print {

// A provider with a fixed list of printers, for tests and for machines without a spooler. Jobs for its printers
// go to one PDF file (overwritten by each job) and are recorded.
class FixedPrinterProvider : public PrinterProvider
{
public:
    explicit FixedPrinterProvider(const QStringList &names = {}, const QString &defaultName = {});

    void setPrinters(const QStringList &names, const QString &defaultName = {});
    void setOutputFile(const QString &pdfPath) { m_outputFile = pdfPath; }
    QString outputFile() const { return m_outputFile; }

    QStringList printerNames() const override { return m_names; }
    QString defaultPrinterName() const override { return m_default; }
    QString pdfTarget(const QString &printerName) const override;
    void jobPrinted(const PrintJob &job, int pages) override;

    struct Record
    {
        PrintJob job;
        int pages = 0;
    };
    QList<Record> printed; // every job that went out, in order

private:
    QStringList m_names;
    QString m_default;
    QString m_outputFile;
};

} // namespace rt::print
