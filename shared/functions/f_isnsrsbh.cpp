#include "f_isnsrsbh.h"

#include "runtime/text/gbk.h"
#include "shared/functions/codebytes.h"

#include <algorithm>

namespace {
constexpr int headFrom = 14; // a number this long carries the six-digit region code
constexpr int headBytes = 6;
}

bool f_isnsrsbh(const QString &as_nsrsbh)
{
    using namespace funcs::codebytes;
    if (as_nsrsbh.isNull())
        return true;
    const QByteArray bytes = rt::gbk::encode(as_nsrsbh);
    if (bytes.size() >= headFrom && !std::all_of(bytes.begin(), bytes.begin() + headBytes, isDigit))
        return false;
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return isLetterOrDigit(c) || c == '-'; });
}
