/*
 * Drives an outside script with the commands start, stop, pause and resume, each given the same
 * folder. The constructor puts the connection text that start prints into QORVI_TEST_PG, and the
 * destructor stops the server and restores the variable.
 */
#include "testpgserver.h"

#include <QDir>
#include <QProcess>
#include <QUuid>

namespace testpgserver {

OwnServer::OwnServer()
    : m_script(qEnvironmentVariable("QORVI_TEST_PG_SERVER"))
{
    if (m_script.isEmpty())
        return;
    // Not inside a private temporary folder: as root the server runs as another user, who must reach it.
    m_dir = QDir::temp().filePath(QStringLiteral("qorvi-pg-") + QUuid::createUuid().toString(QUuid::Id128).left(12));
    QByteArray connection;
    if (!run(QStringLiteral("start"), &connection)) {
        // An empty m_dir tells the destructor that there is no server to stop and no variable to
        // restore.
        m_dir.clear();
        return;
    }
    // qgetenv gives empty bytes for both an unset and an empty variable, so whether it was set is
    // kept apart.
    m_hadPrevious = qEnvironmentVariableIsSet("QORVI_TEST_PG");
    m_previous = qgetenv("QORVI_TEST_PG");
    qputenv("QORVI_TEST_PG", connection.trimmed());
    m_available = true;
}

OwnServer::~OwnServer()
{
    if (m_dir.isEmpty())
        return;
    run(QStringLiteral("stop"));
    if (m_hadPrevious)
        qputenv("QORVI_TEST_PG", m_previous);
    else
        qunsetenv("QORVI_TEST_PG");
}

bool OwnServer::pause()
{
    return m_available && run(QStringLiteral("pause"));
}

bool OwnServer::resume()
{
    return m_available && run(QStringLiteral("resume"));
}

bool OwnServer::run(const QString &command, QByteArray *output)
{
    QProcess p;
    p.start(m_script, { command, m_dir });
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("%1 %2 failed: %3")
                      .arg(m_script, command, QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    if (output)
        *output = p.readAllStandardOutput();
    return true;
}

} // namespace testpgserver
