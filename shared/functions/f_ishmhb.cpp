#include "f_ishmhb.h"

#include "runtime/text/gbk.h"
#include "shared/functions/codebytes.h"

#include <algorithm>

bool f_ishmhb(const QString &as_str)
{
    if (as_str.isNull())
        return true;
    const QByteArray bytes = rt::gbk::encode(as_str);
    return std::all_of(bytes.begin(), bytes.end(),
        [](char c) { return funcs::codebytes::isLetterOrDigit(c) || c == '/' || c == '-'; });
}
