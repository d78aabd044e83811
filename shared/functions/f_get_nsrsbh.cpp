#include "f_get_nsrsbh.h"

#include "runtime/text/gbk.h"
#include "shared/functions/codebytes.h"

#include <algorithm>

namespace {

constexpr qsizetype headFrom = 14;
constexpr qsizetype headBytes = 6;
constexpr qsizetype tailStart = 14; // byte 15; bytes 7 to 14 are passed over

// True when index `at` starts a character, walking whole characters from index `from` (itself a start).
bool startsCharacter(const QByteArray &bytes, qsizetype from, qsizetype at)
{
    qsizetype i = from;
    while (i < at)
        i += funcs::codebytes::opensDoubleByte(bytes[i]) && i + 1 < bytes.size() ? 2 : 1;
    return i == at;
}

} // namespace

QString f_get_nsrsbh(const QString &as_nsrsbh, qint32 al_len)
{
    using namespace funcs::codebytes;
    if (as_nsrsbh.isNull() || al_len <= 0)
        return QStringLiteral("");
    const QByteArray bytes = rt::gbk::encode(as_nsrsbh);
    const qsizetype n = std::min<qsizetype>(bytes.size(), al_len);
    QByteArray result;
    qsizetype start = 0;
    if (n >= headFrom) {
        for (qsizetype i = 0; i < headBytes; ++i) {
            if (!isDigit(bytes[i]))
                return ascii(result);
            result.append(bytes[i]);
        }
        // Byte 15 may be the second half of a character on bytes 14 and 15: that ends the run, so no
        // character is taken apart.
        if (!startsCharacter(bytes, headBytes, tailStart))
            return ascii(result);
        start = tailStart;
    }
    for (qsizetype i = start; i < n && isLetterOrDigit(bytes[i]); ++i)
        result.append(bytes[i]);
    return ascii(result);
}
