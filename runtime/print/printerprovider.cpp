#include "runtime/print/printerprovider.h"

#include "runtime/print/systemprinterprovider.h"

namespace rt::print {

namespace {

PrinterProvider *g_provider = nullptr;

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

QString resolvePrinter(const QString &chosen)
{
    const PrinterProvider &provider = printerProvider();
    const QStringList names = provider.printerNames();
    if (!chosen.isEmpty() && names.contains(chosen))
        return chosen;
    const QString fallback = provider.defaultPrinterName();
    if (!fallback.isEmpty() && names.contains(fallback))
        return fallback;
    return names.isEmpty() ? QString("") : names.first();
}

} // namespace rt::print
