#include "f_iszzjgdm.h"

#include "runtime/text/gbk.h"
#include "shared/functions/codebytes.h"

#include <algorithm>

namespace {

constexpr int bodyBytes = 8;

bool isCodeByte(char c)
{
    return funcs::codebytes::isDigit(c) || funcs::codebytes::isCapital(c);
}

} // namespace

bool f_iszzjgdm(const QString &as_zzjgdm)
{
    if (as_zzjgdm.isNull())
        return true;
    // Only ASCII letters are raised; the bytes of a double-byte character stay as they are and fail below.
    QByteArray bytes = rt::gbk::encode(as_zzjgdm);
    for (char &c : bytes) {
        if (funcs::codebytes::isSmall(c))
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (bytes.size() != 9 && bytes.size() != 10)
        return false;
    // The check byte of the nine-byte form is held to the same rule as that of the ten-byte form.
    if (bytes.size() == 10 && (bytes[8] != '-' || !isCodeByte(bytes[9])))
        return false;
    if (bytes.size() == 9 && !isCodeByte(bytes[8]))
        return false;
    return std::all_of(bytes.begin(), bytes.begin() + bodyBytes, isCodeByte);
}
