#pragma once

#include "definition.h"
#include "rowstore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

namespace rt {
class Transaction;
}

namespace rt::dw {

enum class Buffer
{
    Primary,
    Delete
};
enum class ItemStatus
{
    NotModified = 0,
    DataModified = 1,
    New = 2,
    NewModified = 3
};

// What importFile() returns below 1; a positive result is the number of rows added. The restore names one
// reason per code, so each refusal goes under the code whose reason a user can act on.
namespace import {
enum Result : long
{
    TooManyRows = 0, // "数据行太多": the rows would pass the control's row limit
    NoDataRow = -1, // "没有数据行": the file holds empty lines only
    EmptyFile = -2, // "空文件": no byte at all
    BadArgument = -3, // "参数无效": a blank path, or a data window without columns
    BadValue = -4, // "输入无效": a field its column does not take: any date-time, number or counter not in
                   // the very form the export writes (a date that does not exist, "T", no seconds, a fraction
                   // other than three digits, a sign, leading zeros, blanks, an exponent the export would not
                   // write), a text over its width, a backslash sequence the export never writes, a null in a
                   // key column of an updatable data window
    CannotOpen = -5, // "不能打开文件": missing, a directory in its place, no read permission
    CannotClose = -6, // "不能关闭文件": kept for the table; a file only read never fails to close
    ReadError = -7, // "读文件内容时出错": the file opened but reading it failed
    NotText = -8, // "指定的文件不是文本文件": NUL bytes, bytes that are not GBK (GB18030's four-byte forms and
                  // the two-byte codes outside the GBK table too), or a text re-saved as UTF-8
    Cancelled = -9, // "用户取消了数据装入过程": kept for the table; the import asks nothing
    WrongShape = -10, // "指定的文件不是本系统支持的文件": text, but not the export's form: a byte-order mark, a
                      // carriage return that ends no line (CR-only line ends), a line with the wrong field count,
                      // an empty line among rows
    // -11 is the table's empty reason; the import never returns it.
};
}

// A data window's data without its view: the buffers (rows shown, rows deleted) over a row store, items with
// their status and original values, the current row, selection flags, sorting, retrieve and update through a
// transaction, and the tab-separated text files. The control draws it, edits it and takes the keys; the data
// needs no widget.
// Rows and columns count from 1, as scripts count them; 0 means "none" where a row or column is asked for.
class Data
{
public:
    // The view's pending edit goes into its item before rows change; -1 when it does not pass. Unset: none.
    std::function<int()> acceptEdit;
    // The database refused a statement (the transaction holds why): the view raises its dberror event.
    std::function<void(const QString &sql, Buffer buffer, long row)> dbError;

    // Every row goes with the old definition.
    void setDefinition(const Definition &definition);
    const Definition &definition() const { return m_def; }
    void setTransObject(rt::Transaction *trans) { m_trans = trans; }
    rt::Transaction *transObject() const { return m_trans; }
    int columnNumber(const QString &name) const; // from 1; 0 when unknown

    // Buffers. retrieve() returns the number of rows, -1 when the database refuses.
    long retrieve(const QVariantList &arguments = {});
    void reset();
    long insertRow(long before); // 0 = at the end; returns the new row or -1
    int deleteRow(long row); // 0 = the current row; the row moves to the delete buffer
    long deleteSelectedRows(); // see Control::deleteSelectedRows()
    long rowCount() const { return long(m_primary.size()); }
    long deletedCount() const { return long(m_deleted.size()); }
    long modifiedCount() const;
    long currentRow() const { return m_currentRow; }
    void setCurrentRow(long row) { m_currentRow = row; }

    // Items. Wrong row or column: null / -1.
    QVariant getItem(long row, int column, Buffer buffer = Buffer::Primary, bool original = false) const;
    QString getItemString(long row, int column, Buffer buffer = Buffer::Primary, bool original = false) const;
    int setItem(long row, int column, const QVariant &value);
    ItemStatus getItemStatus(long row, int column, Buffer buffer = Buffer::Primary) const; // column 0: the row
    int setItemStatus(long row, int column, Buffer buffer, ItemStatus status);
    int resetUpdate();
    // One database transaction: 1 on success, -1 on failure (dbError called, buffers untouched).
    int update(bool accept = true, bool resetFlags = true);
    void setSkipExistingKeys(bool on) { m_skipExistingKeys = on; }
    bool skipExistingKeys() const { return m_skipExistingKeys; }

    // Selection.
    int selectRow(long row, bool select); // row 0: every row
    int selectRows(long first, long last, bool select);
    bool isSelected(long row) const;
    long getSelectedRow(long after) const;

    // Sorting: see Control::setSort().
    int setSort(const QString &order);
    bool hasSort() const { return !m_sortKeys.empty(); }
    int sort();

    // Tab-separated GBK text (file form in valuetext.h): see Control::importFile().
    long importFile(const QString &path);
    int saveAs(const QString &path) const;
    QByteArray exportText() const;

    // The records behind the buffers, for the view.
    const RowStore &store() const { return m_store; }
    bool recordOf(long row, Buffer buffer, quint32 *rec) const;
    // A new value of an item, the first one keeping the retrieved value as the original.
    void storeItem(quint32 rec, int col, const QVariant &value);

    size_t storageBytes() const;

private:
    struct SortKey
    {
        int column;
        bool descending;
    };
    class UpdatePlan;

    const std::vector<quint32> &buffer(Buffer b) const { return b == Buffer::Primary ? m_primary : m_deleted; }
    ItemStatus rowStatus(quint32 rec) const;
    int acceptPending() { return acceptEdit ? acceptEdit() : 1; }
    void raiseDbError(const QString &sql, Buffer buffer, long row) const;
    // update()'s steps.
    bool connected();
    // Hands each row's step to `take` in the order they run; false when `take` stopped it.
    template<typename Take> bool forEachStep(UpdatePlan &plan, Take &&take) const;
    bool runPlan(UpdatePlan &plan);
    bool beginUnit(bool nested);
    void failUnit(bool nested, const QString &sql, Buffer buffer, long row);
    bool finishUnit(bool nested);

    Definition m_def;
    rt::Transaction *m_trans = nullptr;
    RowStore m_store;
    std::vector<quint32> m_primary;
    std::vector<quint32> m_deleted;
    long m_currentRow = 0;
    QString m_sortOrder;
    std::vector<SortKey> m_sortKeys;
    bool m_skipExistingKeys = false;
};

} // namespace rt::dw
