#include "f_writefilestring.h"

#include "runtime/text/gbk.h"
#include "shared/functions/filechunks.h"

qint32 f_writefilestring(const QString &as_filename, const QString &as_data)
{
    return funcs::writeChunked(as_filename, rt::gbk::encode(as_data));
}
