/*
 * Copies the connection keys of one profile section into a transaction's fields; it makes no
 * connection itself.
 */
#include "globals/connectionprofile.h"

#include "runtime/files/profilefile.h"
#include "runtime/sql/transaction.h"

void qorvi_read_connection(rt::Transaction &trans, const QString &iniPath)
{
    const QString section = QStringLiteral("kvt_conf");
    // The default is one space, not an empty text, so isEmpty() on a field does not reveal a
    // missing key.
    const QString blank = QStringLiteral(" ");
    const auto read = [&](const char *key) {
        return rt::ProfileFile::profileString(iniPath, section, QString::fromLatin1(key), blank);
    };
    trans.DBMS = read("DBMS");
    trans.Database = read("DataBase");
    trans.LogID = read("LogID");
    trans.LogPass = read("LogPassword");
    trans.ServerName = read("ServerName");
    trans.UserID = read("UserID");
    trans.DBPass = read("DatabasePassword");
    trans.Lock = read("Lock");
    trans.DBParm = read("DbParm");
    trans.AutoCommit = true;
}
