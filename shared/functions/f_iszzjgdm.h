#pragma once

#include <QString>

// Organisation code: eight digits or letters, then a check byte (digit or letter), with a hyphen before
// it in the ten-byte form. Small letters count as capitals. Null is accepted, the empty text is not.
bool f_iszzjgdm(const QString &as_zzjgdm);
