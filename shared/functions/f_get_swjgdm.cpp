#include "f_get_swjgdm.h"

#include "runtime/text/gbk.h"
#include "shared/functions/codebytes.h"

#include <algorithm>

QString f_get_swjgdm(const QString &as_swjgdm, qint16 ai_len)
{
    using namespace funcs::codebytes;
    if (as_swjgdm.isNull() || ai_len <= 0)
        return QStringLiteral("");
    const QByteArray bytes = rt::gbk::encode(as_swjgdm);
    const auto end = bytes.begin() + std::min<qsizetype>(bytes.size(), ai_len);
    return ascii(QByteArray(bytes.begin(), std::find_if_not(bytes.begin(), end, isDigit) - bytes.begin()));
}
