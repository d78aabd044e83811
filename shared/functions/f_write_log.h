#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Writes one entry of the operation log QTXTRZGL through sqlca and commits: the client's date and time and the
// six texts, blanks trimmed at both ends, a null text stored as NULL. It reports nothing and never fails or
// interrupts its caller, who has finished its own unit of work before. When the caller's last statement could not
// reach the server, the entry is dropped rather than connecting again.
void f_write_log(const QString &as_yh_id, const QString &as_yh_lx, const QString &as_cz_lx, const QString &as_cz_ym,
    const QString &as_cz_bm, const QString &as_cz_jg);

namespace funcs {
// The clock the log entries are stamped with; an empty function restores the machine's clock.
void setLogClock(std::function<QDateTime()> clock);
} // namespace funcs
