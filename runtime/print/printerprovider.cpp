/*
 * Keeps two process-wide choices, the installed provider and the printer set up for this run, and
 * resolves a requested name against the printers installed at that moment. Both are plain globals
 * without a lock, so changing and reading them belongs on one thread.
 */
#include "runtime/print/printerprovider.h"

#include "runtime/print/systemprinterprovider.h"

namespace rt::print {

namespace {

PrinterProvider *g_provider = nullptr;
QString g_applicationPrinter;

PrinterProvider &systemProvider()
{
    static SystemPrinterProvider provider;
    return provider;
}

} // namespace

PrinterProvider &printerProvider()
{
    return g_provider ? *g_provider : systemProvider();
}

void setPrinterProvider(PrinterProvider *provider)
{
    g_provider = provider;
}

void setApplicationPrinter(const QString &name)
{
    g_applicationPrinter = name;
}

QString applicationPrinter()
{
    return g_applicationPrinter;
}

QString resolvePrinter(const QString &chosen)
{
    const PrinterProvider &provider = printerProvider();
    const QStringList names = provider.printerNames();
    if (!chosen.isEmpty() && names.contains(chosen))
        return chosen;
    // A printer set up earlier and gone since is passed over like an unknown choice.
    if (!g_applicationPrinter.isEmpty() && names.contains(g_applicationPrinter))
        return g_applicationPrinter;
    const QString fallback = provider.defaultPrinterName();
    // With printers A and B, no usable choice and a default C that is not listed, the result is A.
    if (!fallback.isEmpty() && names.contains(fallback))
        return fallback;
    return names.isEmpty() ? QString("") : names.first();
}

} // namespace rt::print
