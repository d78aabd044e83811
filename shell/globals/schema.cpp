#include "shell/globals/schema.h"

#include "runtime/sql/dialect.h"
#include "runtime/sql/transaction.h"

#include <QFile>
#include <QStringList>

namespace {

// The schema files end each statement with a semicolon at the end of a line; comment lines are dropped.
QStringList statementsOf(const QString &script)
{
    QStringList statements;
    QString current;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || (trimmed.isEmpty() && current.isEmpty()))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

} // namespace

int qorvi_create_schema(rt::Transaction &trans)
{
    if (!trans.isConnected()) {
        trans.SQLCode = -1;
        trans.SQLErrText = QStringLiteral("数据库没有连接");
        return -1;
    }
    QFile file(QStringLiteral(":/db/%1/schema.sql").arg(trans.dialect().scriptFolder()));
    if (!file.open(QIODevice::ReadOnly)) {
        trans.SQLCode = -1;
        trans.SQLErrText = QStringLiteral("找不到数据库结构文件：") + file.fileName();
        return -1;
    }
    const QStringList statements = statementsOf(QString::fromUtf8(file.readAll()));
    if (trans.begin() != 0)
        return -1;
    for (const QString &statement : statements) {
        if (trans.exec(statement) != 0) {
            const QString error = trans.SQLErrText;
            const long dbCode = trans.SQLDBCode;
            trans.rollback();
            trans.SQLCode = -1;
            trans.SQLDBCode = dbCode;
            trans.SQLErrText = error;
            return -1;
        }
    }
    return trans.commit();
}
