#include "filechunks.h"

#include "runtime/files/path.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace funcs {

qint32 writeChunked(const QString &fileName, const QByteArray &data)
{
    // The total is a long: data it cannot count is refused before the file is touched.
    if (fileName.isEmpty() || data.size() > std::numeric_limits<qint32>::max())
        return -1;
    QFile file(rt::path(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return -1;
    qint32 total = 0;
    for (qsizetype pos = 0; pos < data.size(); pos += writeChunkBytes) {
        const qsizetype size = std::min(writeChunkBytes, data.size() - pos);
        if (file.write(data.constData() + pos, size) != size)
            return -1; // the file closes as it goes out of scope
        total += qint32(size);
    }
    file.close();
    return file.error() == QFileDevice::NoError ? total : -1;
}

} // namespace funcs
