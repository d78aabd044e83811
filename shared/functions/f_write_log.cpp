#include "f_write_log.h"

#include "globals/globals.h"
#include "runtime/text/gbk.h"

#include <QVariant>

namespace {

std::function<QDateTime()> &logClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QVariant trimmed(const QString &text)
{
    if (text.isNull())
        return QVariant(QMetaType::fromType<QString>());
    return rt::gbk::trim(text);
}

} // namespace

void funcs::setLogClock(std::function<QDateTime()> clock)
{
    logClock() = std::move(clock);
}

void f_write_log(const QString &as_yh_id, const QString &as_yh_lx, const QString &as_cz_lx, const QString &as_cz_ym,
    const QString &as_cz_bm, const QString &as_cz_jg)
{
    const QDateTime ldt_now = logClock() ? logClock()() : QDateTime::currentDateTime();
    // The caller's work has just failed to reach the server: connecting again for the entry would keep the user
    // waiting a second connect timeout before the failure is shown. The entry is dropped, as one the database
    // cannot take is.
    if (!sqlca.isServerUnreachable()) {
        // The columns are named, so the counter RZ_JSQ is left to the database whatever order the table declares.
        sqlca.exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { ldt_now, trimmed(as_yh_id), trimmed(as_yh_lx), trimmed(as_cz_lx), trimmed(as_cz_ym), trimmed(as_cz_bm),
                trimmed(as_cz_jg) });
    }
    // Issued whatever the insert did; sqlca keeps the status of the last statement.
    sqlca.commit();
}
