#include "f_itoz.h"

QString f_itoz(quint32 n)
{
    return QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
}
