#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// Start-up timing: one line per step with the milliseconds since the process started
// (enable with QT_LOGGING_RULES="qorvi.startup.info=true").
namespace startuplog {

qint64 msSinceProcessStart();
void step(const char *what);
// Time the splash window was on screen; the start-up figure leaves it out.
void splashShown();
void splashClosed();
qint64 splashMs();

} // namespace startuplog
