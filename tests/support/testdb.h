#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace rt {
class Transaction;
}

namespace testdb {

// A fresh database on the backend of this run (testenv::backend()): a new SQLite file in a temporary folder,
// or a new database on the PostgreSQL server named by QORVI_TEST_PG ("host:port user password"). It is dropped
// when the object goes. On the pg backend without QORVI_TEST_PG it is invalid: the test fails, it does not skip.
class TestDb
{
public:
    explicit TestDb(bool withSchema = true);
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    QString backend() const { return m_backend; }

    // The kvt_conf fields that reach this database.
    QString dbms() const { return m_dbms; }
    QString database() const { return m_database; }
    QString serverName() const { return m_server; }
    QString logId() const { return m_logId; }
    QString logPass() const { return m_logPass; }

    // Fills the transaction's connection fields (auto-commit on, as start-up leaves it) and connects: 0 or -1.
    int connect(rt::Transaction &trans) const;
    void fill(rt::Transaction &trans) const;
    // A "[kvt_conf]" section for a kvt.ini that reaches this database.
    QByteArray kvtConf() const;

private:
    QString m_backend;
    QString m_error;
    QString m_dbms, m_database, m_server, m_logId, m_logPass;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_adminDatabase;
};

} // namespace testdb

// Fails the test (never skips it) when the database could not be made.
#define TESTDB_VERIFY(db) QVERIFY2((db).isValid(), qPrintable((db).errorText()))
