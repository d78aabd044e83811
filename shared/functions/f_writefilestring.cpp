#include "f_writefilestring.h"

#include "runtime/text/gbk.h"
#include "shared/functions/filechunks.h"

qint32 f_writefilestring(const QString &as_filename, const QString &as_data)
{
    // A character GBK cannot hold would be written as '?': the file would not hold the text it was given.
    if (!rt::gbk::canEncode(as_data))
        return -1;
    return funcs::writeChunked(as_filename, rt::gbk::encode(as_data));
}
