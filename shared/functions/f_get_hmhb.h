#pragma once

#include <QString>

// The leading digits and letters of a mixed number, at most al_len bytes; a slash or hyphen ends the run.
// The empty text (never null) for null.
QString f_get_hmhb(const QString &as_str, qint32 al_len);
