#pragma once

#include <QString>
#include <QStringList>

namespace rt::print {

struct PrintJob;

// Where the printers come from. The system provider asks the spooler (CUPS); tests install a fixed one with
// none or some printers. Every lookup of a printer in the runtime goes through the installed provider.
class PrinterProvider
{
public:
    virtual ~PrinterProvider() = default;

    virtual QStringList printerNames() const = 0;
    // The spooler's default printer; "" when none is set.
    virtual QString defaultPrinterName() const = 0;

    // A job for `printerName` goes to this PDF file instead of the spooler when the result is not empty.
    // Lets a fake printer take jobs through the real print path.
    virtual QString pdfTarget(const QString &printerName) const { return {}; }
    // Told after each job that went out, with the number of pages it drew.
    virtual void jobPrinted(const PrintJob &job, int pages) { }
    // Asked right after a job was handed to the spooler for `printerName`: "" when the spooler took it, else why
    // it did not (the queue refuses jobs, the job was aborted). The print engine hands a job over without telling
    // whether the spooler took it.
    virtual QString spoolerRefusal(const QString &printerName) const { return {}; }
};

PrinterProvider &printerProvider();
void setPrinterProvider(PrinterProvider *provider); // nullptr restores the system provider; caller keeps ownership

// The printer the user set up for this run (the printer set-up dialog); "" for none: the default printer.
void setApplicationPrinter(const QString &name);
QString applicationPrinter();

// The printer a job uses: `chosen` when it names an installed printer, else the application's printer, else the
// default printer, else the first installed one; "" when the machine has none.
QString resolvePrinter(const QString &chosen = {});
inline QString defaultPrinter()
{
    return resolvePrinter();
}

} // namespace rt::print
