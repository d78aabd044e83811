#pragma once

#include <QString>

// The usable part of a taxpayer identification number within its first al_len bytes: for 14 bytes or
// more, the six-digit head and then the run of digits and letters from byte 15; otherwise the run of
// digits and letters from byte 1. The empty text (never null) for null.
QString f_get_nsrsbh(const QString &as_nsrsbh, qint32 al_len);
