#include "f_get_string.h"

#include "runtime/text/gbk.h"

#include <QList>

namespace {

struct Character
{
    qsizetype pos; // in UTF-16 units
    qsizetype size;
    int bytes; // GBK bytes
};

QList<Character> characters(const QString &text)
{
    QList<Character> chars;
    chars.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype size = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const int bytes = size == 1 && text[i].unicode() < 0x80 ? 1 : rt::gbk::length(text.mid(i, size));
        chars.append({ i, size, bytes });
        i += size;
    }
    return chars;
}

} // namespace

QString f_get_string(const QString &as_str, qint16 ai_len)
{
    if (as_str.isNull())
        return QStringLiteral("");
    if (ai_len <= 0)
        return as_str;
    const QList<Character> chars = characters(as_str);
    QString result = QStringLiteral("");
    qsizetype c = 0;
    while (c < chars.size()) {
        // The line takes whole characters while they fit, and at least one.
        qsizetype end = c;
        int bytes = 0;
        while (end < chars.size() && (end == c || bytes + chars[end].bytes <= ai_len))
            bytes += chars[end++].bytes;
        if (!result.isEmpty())
            result += QStringLiteral("\r\n");
        const qsizetype from = chars[c].pos;
        const qsizetype to = end < chars.size() ? chars[end].pos : as_str.size();
        result += QStringView(as_str).mid(from, to - from);
        c = end;
    }
    return result;
}
