#pragma once

#include <QString>

// Eight hexadecimal digits (capitals), leading zeros written.
QString f_itoz(quint32 n);
