#pragma once

#include <QByteArray>
#include <QString>

namespace testpgserver {

// A throwaway PostgreSQL server of one test alone, which the test may stop and start again, made by the script
// that QORVI_TEST_PG_SERVER names (scripts/pg-server; scripts/test sets it). While the object lives,
// QORVI_TEST_PG names this server, so the databases the test makes (testdb, testinstall) are on it.
class OwnServer
{
public:
    OwnServer();
    ~OwnServer();
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    // False when QORVI_TEST_PG_SERVER is not set (the test skips) or the server did not start (errorText()).
    bool isAvailable() const { return m_available; }
    QString errorText() const { return m_error; }

    bool pause(); // stops the server; its data stays
    bool resume(); // starts it again on the same port

private:
    bool run(const QString &command, QByteArray *output = nullptr);
    QString m_script;
    QString m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
    bool m_available = false;
    QString m_error;
};

} // namespace testpgserver

// Skips the test when no script is named; fails it when the server did not start.
#define OWNSERVER_REQUIRE(server)                                                                                      \
    do {                                                                                                               \
        if (!(server).isAvailable()) {                                                                                 \
            if ((server).errorText().isEmpty())                                                                        \
                QSKIP("QORVI_TEST_PG_SERVER names no script that makes a server of the test's own");                   \
            QFAIL(qPrintable((server).errorText()));                                                                   \
        }                                                                                                              \
    } while (false)
