#pragma once

#include <QString>

// Taxpayer identification number: from 14 bytes on, six leading digits; every byte a digit, letter or
// hyphen. Null is accepted.
bool f_isnsrsbh(const QString &as_nsrsbh);
