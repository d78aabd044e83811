#pragma once

#include <QString>

// Invoice number: every byte a digit. A null text is accepted, like the empty one.
bool f_isfphm(const QString &as_fphm);
