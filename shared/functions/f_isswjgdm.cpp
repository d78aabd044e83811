#include "f_isswjgdm.h"

#include "runtime/text/gbk.h"
#include "shared/functions/codebytes.h"

#include <algorithm>

bool f_isswjgdm(const QString &as_swjgdm)
{
    if (as_swjgdm.isNull())
        return true;
    const QByteArray bytes = rt::gbk::encode(as_swjgdm);
    return std::all_of(bytes.begin(), bytes.end(), funcs::codebytes::isDigit);
}
