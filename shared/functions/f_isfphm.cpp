#include "f_isfphm.h"

#include "runtime/text/gbk.h"
#include "shared/functions/codebytes.h"

#include <algorithm>

bool f_isfphm(const QString &as_fphm)
{
    if (as_fphm.isNull())
        return true;
    const QByteArray bytes = rt::gbk::encode(as_fphm);
    return std::all_of(bytes.begin(), bytes.end(), funcs::codebytes::isDigit);
}
