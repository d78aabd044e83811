/*
 * Hands the bytes to funcs::writeChunked, which replaces the file whole or not at all.
 */
#include "f_writefile.h"

#include "shared/functions/filechunks.h"

qint32 f_writefile(const QString &as_filename, const QByteArray &as_data)
{
    return funcs::writeChunked(as_filename, as_data);
}
