#pragma once

#include "rowstore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <memory>
#include <vector>

namespace rt {
class Dialect;
}

namespace rt::dw {

// What one placeholder of an update statement takes: a column of the record, as it is now or as retrieved.
struct UpdateParam
{
    int column;
    bool original;
};

// Runs the statements of a data window's update: each text is prepared once and run per record, its values bound
// straight from the row store, so a save of many rows builds no statement text and no value list per row.
class UpdateRunner
{
public:
    virtual ~UpdateRunner() = default;

    // A runner on the SQLite library itself when the connection is SQLite, through Qt SQL otherwise.
    static std::unique_ptr<UpdateRunner> make(const QSqlDatabase &db, const Dialect &dialect, const RowStore &store);

    // The statement's number for run(); -1 when it does not prepare (error() tells why).
    virtual int prepare(const QString &sql, std::vector<UpdateParam> params) = 0;
    // False when the database refuses; `affected` is the number of rows the statement touched.
    virtual bool run(int statement, quint32 rec, long *affected) = 0;
    // Lets go of every prepared statement: before COMMIT or ROLLBACK.
    virtual void close() = 0;

    // Why the last prepare() or run() failed, as Qt's driver would report it.
    QSqlError lastError() const { return m_error; }

protected:
    QSqlError m_error;
};

} // namespace rt::dw
