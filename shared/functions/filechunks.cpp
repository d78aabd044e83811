#include "filechunks.h"

#include "runtime/files/path.h"
#include "runtime/files/regularfile.h"

#include <limits>

namespace funcs {

qint32 writeChunked(const QString &fileName, const QByteArray &data)
{
    // The total is a long: data it cannot count is refused before the file is touched.
    if (fileName.isEmpty() || data.size() > std::numeric_limits<qint32>::max())
        return -1;
    // Whole or not at all: a write that fails part-way leaves the old file as it was, not its first chunks.
    if (!rt::replaceFile(rt::path(fileName), data, rt::newFileMode()))
        return -1;
    return qint32(data.size());
}

} // namespace funcs
