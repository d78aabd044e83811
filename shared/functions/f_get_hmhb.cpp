#include "f_get_hmhb.h"

#include "runtime/text/gbk.h"
#include "shared/functions/codebytes.h"

#include <algorithm>

QString f_get_hmhb(const QString &as_str, qint32 al_len)
{
    using namespace funcs::codebytes;
    if (as_str.isNull() || al_len <= 0)
        return QStringLiteral("");
    const QByteArray bytes = rt::gbk::encode(as_str);
    const auto end = bytes.begin() + std::min<qsizetype>(bytes.size(), al_len);
    return ascii(QByteArray(bytes.begin(), std::find_if_not(bytes.begin(), end, isLetterOrDigit) - bytes.begin()));
}
