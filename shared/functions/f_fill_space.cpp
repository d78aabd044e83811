#include "f_fill_space.h"

#include "runtime/text/gbk.h"

QString f_fill_space(const QString &as_str, qint32 al_len)
{
    if (as_str.isNull())
        return QString();
    const qint64 blanks = qint64(al_len) - rt::gbk::length(as_str) + 1;
    QString result = as_str;
    if (blanks > 0)
        result += QString(blanks, QLatin1Char(' '));
    return result;
}
