#include "runtime/print/systemprinterprovider.h"

#include <QPrinterInfo>

#ifdef QORVI_HAVE_CUPS
#include <cups/cups.h>
#endif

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

QString SystemPrinterProvider::spoolerRefusal(const QString &printerName) const
{
#ifdef QORVI_HAVE_CUPS
    // Qt submits the job with cupsPrintFile on this thread and drops its result; the status of that last request
    // is still the thread's, until the next request below.
    const ipp_status_t status = cupsLastError();
    if (status >= IPP_STATUS_ERROR_BAD_REQUEST) {
        const QString reason = QString::fromLocal8Bit(cupsLastErrorString());
        return reason.isEmpty() ? QString::fromLocal8Bit(ippErrorString(status)) : reason;
    }
    // Taken: unless the spooler gave the newest job of this user up at once (a filter that fails at the start).
    const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    const cups_job_t *newest = nullptr;
    for (int i = 0; i < count; ++i) {
        if (!newest || jobs[i].id > newest->id)
            newest = &jobs[i];
    }
    QString refusal;
    if (newest && (newest->state == IPP_JSTATE_ABORTED || newest->state == IPP_JSTATE_CANCELED))
        refusal = QStringLiteral("打印作业%1已被打印机%2取消").arg(newest->id).arg(printerName);
    cupsFreeJobs(count, jobs);
    return refusal;
#else
    Q_UNUSED(printerName);
    return {};
#endif
}

} // namespace rt::print
