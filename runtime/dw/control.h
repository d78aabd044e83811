#pragma once

#include "definition.h"
#include "rowstore.h"

#include "runtime/print/displaylist.h"
#include "runtime/ui/controls.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QMouseEvent;

namespace rt {
class Transaction;
}

namespace rt::dw {

enum class Buffer { Primary, Delete };
enum class ItemStatus { NotModified = 0, DataModified = 1, New = 2, NewModified = 3 };

// What importFile() returns below 1; a positive result is the number of rows added. The restore names one
// reason per code, so each refusal goes under the code whose reason a user can act on.
namespace import {
enum Result : long {
    TooManyRows = 0,    // "数据行太多": the rows would pass the control's row limit
    NoDataRow = -1,     // "没有数据行": the file holds empty lines only
    EmptyFile = -2,     // "空文件": no byte at all
    BadArgument = -3,   // "参数无效": a blank path, or a data window without columns
    BadValue = -4,      // "输入无效": a field its column does not take: any date-time, number or counter not in
                        // the very form the export writes (a date that does not exist, "T", no seconds, a fraction
                        // other than three digits, a sign, leading zeros, blanks, an exponent the export would not
                        // write), a text over its width, a backslash sequence the export never writes, a null in a
                        // key column of an updatable data window
    CannotOpen = -5,    // "不能打开文件": missing, a directory in its place, no read permission
    CannotClose = -6,   // "不能关闭文件": kept for the table; a file only read never fails to close
    ReadError = -7,     // "读文件内容时出错": the file opened but reading it failed
    NotText = -8,       // "指定的文件不是文本文件": NUL bytes, bytes that are not GBK (GB18030's four-byte forms and
                        // the two-byte codes outside the GBK table too), or a text re-saved as UTF-8
    Cancelled = -9,     // "用户取消了数据装入过程": kept for the table; the import asks nothing
    WrongShape = -10,   // "指定的文件不是本系统支持的文件": text, but not the export's form: a byte-order mark, a
                        // carriage return that ends no line (CR-only line ends), a line with the wrong field count,
                        // an empty line among rows
    // -11 is the table's empty reason; the import never returns it.
};
}

// The data window control: a definition, its row buffers and a grid or free-form view of them.
// Rows and columns count from 1, as scripts count them; 0 means "none" where a row or column is asked for.
class Control : public QAbstractScrollArea, public rt::TabStops
{
    Q_OBJECT
public:
    explicit Control(QWidget *parent = nullptr);
    ~Control() override;

    // The form's fields in their tab order: Tab goes through them, then on to the window's next control.
    QList<QWidget *> tabStops() const override;

    // The layout shown (dataobject); "" or an unknown name leaves the control empty and returns -1.
    int setDataObject(const QString &name);
    int setDefinition(const Definition &definition);
    QString dataObject() const { return m_def.name; }
    const Definition &definition() const { return m_def; }
    void setTransObject(rt::Transaction *trans) { m_trans = trans; }
    rt::Transaction *transObject() const { return m_trans; }

    // Buffers. retrieve() returns the number of rows, -1 when the database refuses (dberror is raised).
    long retrieve(const QVariantList &arguments = {});
    int reset();
    long insertRow(long before);                 // 0 = at the end; returns the new row or -1
    int deleteRow(long row);                     // 0 = the current row; the row moves to the delete buffer
    // Every selected row to the delete buffer in one pass, as a loop from the last row to the first calling
    // deleteRow() on each selected row would, but linear: a list deleting many rows calls this instead of that
    // loop. The current row keeps its number (the last row when fewer are left). Returns the rows moved.
    long deleteSelectedRows();
    long rowCount() const { return long(m_primary.size()); }
    long deletedCount() const { return long(m_deleted.size()); }
    long modifiedCount() const;

    // Items. Columns by name or number (from 1). Wrong row or column: null / -1.
    QVariant getItem(long row, const QString &column, Buffer buffer = Buffer::Primary, bool original = false) const;
    QVariant getItem(long row, int column, Buffer buffer = Buffer::Primary, bool original = false) const;
    QString getItemString(long row, const QString &column, Buffer buffer = Buffer::Primary, bool original = false) const;
    double getItemNumber(long row, const QString &column, Buffer buffer = Buffer::Primary, bool original = false) const;
    QDateTime getItemDateTime(long row, const QString &column, Buffer buffer = Buffer::Primary,
                              bool original = false) const;
    int setItem(long row, const QString &column, const QVariant &value);
    int setItem(long row, int column, const QVariant &value);
    ItemStatus getItemStatus(long row, int column, Buffer buffer = Buffer::Primary) const;   // column 0: the row
    ItemStatus getItemStatus(long row, const QString &column, Buffer buffer = Buffer::Primary) const;
    int setItemStatus(long row, int column, Buffer buffer, ItemStatus status);
    int setItemStatus(long row, const QString &column, Buffer buffer, ItemStatus status);
    int resetUpdate();
    // Moves what is being typed into the item; -1 when it does not pass (itemerror / itemchanged refused).
    int acceptText();
    // One database transaction: 1 on success, -1 on failure (dberror raised, buffers untouched).
    int update(bool accept = true, bool resetFlags = true);
    // On: update()'s inserts pass over, without a message and inside its transaction, every row whose update key
    // is stored already (the key must be the table's primary or a unique key); any other refusal still fails the
    // whole update. Restoring a back-up into a log that holds part of it needs this.
    void setSkipExistingKeys(bool on) { m_skipExistingKeys = on; }
    bool skipExistingKeys() const { return m_skipExistingKeys; }

    // The text the display shows for an item: code table, format, computed fields.
    QString displayText(long row, const QString &objectOrColumn) const;

    // Selection and position.
    int selectRow(long row, bool select);        // row 0: every row
    int selectRows(long first, long last, bool select);   // both ends included, in either order; -1 outside the rows
    bool isSelected(long row) const;
    long getSelectedRow(long after) const;       // the first selected row after `after`; 0 when none
    long getRow() const { return m_currentRow; }
    int setRow(long row);
    int scrollToRow(long row);
    int getColumn() const { return m_currentColumn; }
    QString getColumnName() const;
    int setColumn(const QString &column);
    int setColumn(int column);
    // Tab order of a column's field (0: read-only from the keyboard); the previous value, -1 for no such column.
    int setTabOrder(const QString &column, int tab);
    int setTabOrder(int column, int tab);
    QString getText() const;                     // the text in the edit of the current item
    int setText(const QString &text);
    void setRedraw(bool on);

    // Sorting: "col A, col2 D"; an empty or unknown order refuses (-1) and leaves no order, so sort() keeps the rows.
    int setSort(const QString &order);
    int sort();

    // Properties: "yh_id_t.Border", "Layout.Printer"; "!" for an unknown property, "?" for one with no value.
    QString describe(const QString &properties) const;
    // "yh_id_t.Border=5 yh_id.Visible=0", "Layout.Print.Margin.Top    = 96". "" on success, else the error
    // text; a string with any error changes nothing.
    QString modify(const QString &assignments);

    // Tab-separated GBK text (file form in valuetext.h). The import adds rows new and unchanged at the end, all
    // of the file or none; it returns their number or a refusal of import::Result. It takes exactly what the
    // export writes, with CRLF line ends and without the last line's end besides.
    long importFile(const QString &path);
    int saveAs(const QString &path) const;       // 1 on success, -1 on failure
    QByteArray exportText() const;
    // Prints through the print engine on the layout's printer; 1 on success, -1 (no printer, failed job) else.
    int print();
    // The rows as pages of a print layout; pageHeight in layout units (0: the printable height of the paper).
    rt::print::DisplayList render(int pageHeight = 0) const;
    QString printError() const { return m_printError; }

    // Display objects.
    const Object *object(const QString &name) const;
    QString objectAt(const QPoint &pos, long *row) const;   // the name under a point of the viewport
    QRect objectRect(const QString &name, long row) const;  // viewport pixels

    // Events. A hook left empty does what the runtime does by itself.
    std::function<long(long row, const QString &object)> onClicked;
    std::function<long(long row, const QString &object)> onDoubleClicked;
    std::function<long(long row, const QString &column, const QString &data)> onItemChanged;   // 1 refuses
    std::function<long(long row, const QString &column, const QString &data)> onEditChanged;
    std::function<long(long row, const QString &column, const QString &data)> onItemError;     // 1: no box
    std::function<long(long code, const QString &text, const QString &sql, Buffer buffer, long row)> onDbError;
    std::function<void()> onConstructor;
    std::function<bool(QKeyEvent *)> onKey;                    // true: handled, the control does nothing more
    std::function<long(long row, const QString &object)> onRowFocusChanged;
    std::function<void(QMouseEvent *, long row, const QString &object)> onMousePress;
    std::function<void(QMouseEvent *, long row, const QString &object)> onMouseRelease;
    std::function<void(QMouseEvent *, long row, const QString &object)> onMouseMove;
    void raiseConstructor();

    size_t storageBytes() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct SortKey
    {
        int column;
        bool descending;
    };
    struct Editor;

    int columnNumber(const QString &name) const;         // from 1; 0 when unknown
    bool isEditor(const QObject *widget) const;          // a field's editor or a typed drop-down's line
    const std::vector<quint32> &buffer(Buffer b) const { return b == Buffer::Primary ? m_primary : m_deleted; }
    bool recordOf(long row, Buffer b, quint32 *rec) const;
    ItemStatus rowStatus(quint32 rec) const;
    void storeItem(quint32 rec, int col, const QVariant &value);
    bool raiseDbError(const QString &sql, Buffer buffer, long row);
    QString itemText(quint32 rec, int col, const Object *obj, long row) const;
    QString computeText(const Object &obj, long row) const;
    bool applyProperty(Definition &def, const QString &path, const QString &value, QString *error) const;
    QString property(const QString &path) const;
    QString printerName() const;
    void rebuildView();
    void rebuildEditors();
    QString editorSignature() const;
    void refreshEditors(int column = 0);   // 0: every field
    void updateScrollBars();
    int rowHeightPx() const;
    int headerHeightPx() const;
    int layoutWidthPx() const;
    void paintBand(QPainter &p, Band band, long row, int top) const;
    void renderBand(rt::print::DisplayList &list, Band band, long row, int top) const;
    int editorCommit(Editor &editor);
    void maskPassword(Editor &editor, bool mask);
    void setCurrent(long row, int column);

    Definition m_def;
    rt::Transaction *m_trans = nullptr;
    RowStore m_store;
    std::vector<quint32> m_primary;
    std::vector<quint32> m_deleted;
    long m_currentRow = 0;
    int m_currentColumn = 0;
    QString m_sortOrder;
    std::vector<SortKey> m_sortKeys;
    QString m_printer;            // the layout's chosen printer; "" = the default
    bool m_readOnly = false;
    bool m_skipExistingKeys = false;
    bool m_redraw = true;
    std::vector<std::unique_ptr<Editor>> m_editors;
    bool m_committing = false;
    const QEvent *m_offeredKey = nullptr;   // the key a field's filter gave the hook, on its way up
    QString m_printError;
};

} // namespace rt::dw
