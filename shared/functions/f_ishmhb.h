#pragma once

#include <QString>

// Number mixed of letters and digits: every byte a digit, letter, slash or hyphen. Null is accepted.
bool f_ishmhb(const QString &as_str);
