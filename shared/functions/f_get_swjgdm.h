#pragma once

#include <QString>

// The leading digits of a tax-office code, at most ai_len bytes; the empty text (never null) for null.
QString f_get_swjgdm(const QString &as_swjgdm, qint16 ai_len);
