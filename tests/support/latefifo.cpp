/*
 * Makes the FIFO and runs a shell loop that opens it for writing after each pause and closes it at
 * once, giving waiting readers end of file.
 */
#include "latefifo.h"

#include <QFile>

#include <sys/stat.h>

namespace testsupport {

LateFifo::LateFifo(const QString &path, int seconds)
    : m_path(path)
{
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        return;
    m_writer.start(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("while :; do sleep \"$1\"; : > \"$0\"; done"), path,
            QString::number(seconds) });
    m_valid = m_writer.waitForStarted();
}

LateFifo::~LateFifo()
{
    m_writer.kill();
    m_writer.waitForFinished();
}

bool LateFifo::isFifo() const
{
    struct stat st
    {
    };
    // A symlink at the path is not followed.
    return ::lstat(QFile::encodeName(m_path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace testsupport
