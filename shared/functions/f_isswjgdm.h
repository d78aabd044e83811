#pragma once

#include <QString>

// Tax-office code: every byte a digit. A null text is accepted, like the empty one.
bool f_isswjgdm(const QString &as_swjgdm);
