/*
 * Makes a database for one test and removes it again. The constructor picks the backend, sets the
 * connection fields, creates the empty database and, when asked, connects to it to build the
 * schema. A failed step leaves its text in m_error, which is also what makes the object invalid.
 * fill, connect and kvtConf hand out the same stored fields. The destructor drops a server
 * database, while a SQLite file goes with its temporary folder.
 */
#include "testdb.h"

#include "globals/schema.h"
#include "runtime/sql/transaction.h"
#include "testenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

namespace testdb {

TestDb::TestDb(bool withSchema)
    : m_backend(testenv::backend())
{
    if (m_backend == QLatin1String("sqlite")) {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid()) {
            m_error = QStringLiteral("cannot make a temporary folder: ") + m_dir->errorString();
            return;
        }
        m_dbms = QStringLiteral("SQLite");
        m_database = m_dir->filePath(QStringLiteral("qorvi.db"));
        // An empty file is a valid empty SQLite database, so creating it is enough.
        QFile f(m_database);
        if (!f.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot make the database file: ") + f.errorString();
            return;
        }
    } else if (m_backend == QLatin1String("pg")) {
        const QStringList parts = qEnvironmentVariable("QORVI_TEST_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // "localhost:5432 tester pw" gives three parts; repeated spaces are skipped, but a
        // password with a space inside makes four and is refused.
        if (parts.size() != 3) {
            m_error = QStringLiteral("QORVI_TEST_PG must name a PostgreSQL server as \"host:port user password\"; "
                                     "scripts/pg-server start prints it");
            return;
        }
        m_dbms = QStringLiteral("PostgreSQL");
        m_server = parts.at(0);
        m_logId = parts.at(1);
        m_logPass = parts.at(2);
        // Process 1234 with the random number 255 gives qorvi_t_1234_ff, which keeps test programs
        // on one server apart.
        m_database = QStringLiteral("qorvi_t_%1_%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QRandomGenerator::global()->generate64(), 0, 16);
        rt::Transaction admin;
        admin.DBMS = m_dbms;
        admin.ServerName = m_server;
        admin.LogID = m_logId;
        admin.LogPass = m_logPass;
        // PostgreSQL needs a connection to an existing database to create another, and refuses
        // CREATE DATABASE inside a transaction block, hence auto-commit.
        admin.Database = QStringLiteral("postgres");
        admin.AutoCommit = true;
        if (admin.connect() != 0) {
            m_error = QStringLiteral("cannot reach the PostgreSQL server: ") + admin.SQLErrText;
            return;
        }
        // The name is made here of digits and letters, never of outside text.
        if (admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(m_database)) != 0) {
            m_error = QStringLiteral("cannot create a test database: ") + admin.SQLErrText;
            return;
        }
        // Set only once the database exists, so the destructor does not try to drop one that was
        // not made, and before the schema step, so a failure there is still cleaned up.
        m_adminDatabase = m_database;
    } else {
        m_error = QStringLiteral("unknown QORVI_TEST_BACKEND: ") + m_backend;
        return;
    }
    if (withSchema) {
        rt::Transaction t;
        if (connect(t) != 0) {
            m_error = QStringLiteral("cannot connect to the test database: ") + t.SQLErrText;
            return;
        }
        if (qorvi_create_schema(t) != 0)
            m_error = QStringLiteral("cannot create the schema: ") + t.SQLErrText;
    }
}

TestDb::~TestDb()
{
    if (m_adminDatabase.isEmpty())
        return;
    rt::Transaction admin;
    admin.DBMS = m_dbms;
    admin.ServerName = m_server;
    admin.LogID = m_logId;
    admin.LogPass = m_logPass;
    admin.Database = QStringLiteral("postgres");
    admin.AutoCommit = true;
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    if (admin.connect() == 0)
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_adminDatabase));
}

void TestDb::fill(rt::Transaction &trans) const
{
    trans.DBMS = m_dbms;
    trans.Database = m_database;
    trans.ServerName = m_server;
    trans.LogID = m_logId;
    trans.LogPass = m_logPass;
    trans.AutoCommit = true;
}

int TestDb::connect(rt::Transaction &trans) const
{
    fill(trans);
    return trans.connect();
}

QByteArray TestDb::kvtConf() const
{
    QByteArray s = "[kvt_conf]\r\n";
    s += "DBMS=" + m_dbms.toUtf8() + "\r\n";
    s += "DataBase=" + m_database.toUtf8() + "\r\n";
    // The server is empty for SQLite, where the section ends after DataBase.
    if (!m_server.isEmpty()) {
        s += "LogID=" + m_logId.toUtf8() + "\r\n";
        s += "LogPassword=" + m_logPass.toUtf8() + "\r\n";
        s += "ServerName=" + m_server.toUtf8() + "\r\n";
    }
    return s;
}

} // namespace testdb
