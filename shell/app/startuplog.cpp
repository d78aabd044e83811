#include "shell/app/startuplog.h"

#include <QElapsedTimer>
#include <QFile>

#include <ctime>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcStartup, "qorvi.startup", QtWarningMsg)

namespace startuplog {

namespace {

// The process's start as the kernel recorded it, in ms since boot; -1 when it cannot be read.
qint64 processStartSinceBoot()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = f.readAll();
    // The command name may hold blanks and parentheses: the fields start after the last ')'.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 of the file is the start time; the list starts at field 3.
    if (fields.size() < 20)
        return -1;
    bool ok = false;
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    const long hz = ::sysconf(_SC_CLK_TCK);
    if (!ok || hz <= 0)
        return -1;
    return ticks * 1000 / hz;
}

qint64 nowSinceBoot()
{
    timespec ts {};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

struct Clock
{
    qint64 startSinceBoot = processStartSinceBoot();
    QElapsedTimer fallback;
    qint64 splashOpened = -1;
    qint64 splashTotal = 0;
    Clock()
    {
        fallback.start();
        // A process that a script replaced by this program (exec) keeps the script's start time; loading the
        // libraries never takes a second, so an older start is the script's and the libraries' load counts.
        if (startSinceBoot >= 0 && nowSinceBoot() - startSinceBoot > 1000)
            startSinceBoot = -1;
    }
};

Clock &clock()
{
    static Clock c;
    return c;
}

// Made when the library loads, so the fallback clock starts before main.
const bool started = (clock(), true);

} // namespace

qint64 msSinceProcessStart()
{
    const Clock &c = clock();
    if (c.startSinceBoot >= 0)
        return qMax<qint64>(0, nowSinceBoot() - c.startSinceBoot);
    return c.fallback.elapsed();
}

void step(const char *what)
{
    const qint64 ms = msSinceProcessStart();
    const qint64 splash = clock().splashTotal;
    if (splash > 0)
        qCInfo(lcStartup, "%6lld ms  %s  (%lld ms without the splash)", ms, what, ms - splash);
    else
        qCInfo(lcStartup, "%6lld ms  %s", ms, what);
}

void splashShown()
{
    clock().splashOpened = msSinceProcessStart();
}

void splashClosed()
{
    Clock &c = clock();
    if (c.splashOpened >= 0)
        c.splashTotal += msSinceProcessStart() - c.splashOpened;
    c.splashOpened = -1;
}

qint64 splashMs()
{
    return clock().splashTotal;
}

} // namespace startuplog
