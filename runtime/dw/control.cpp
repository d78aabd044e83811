// The control's buffers, items, update, selection, sorting and files: the data does the work, the view follows.
#include "control.h"

#include "runtime/sql/transaction.h"
#include "runtime/ui/messagebox.h"

#include <QScrollBar>
#include <algorithm>

namespace rt::dw {

// ---------------------------------------------------------------------------------------------------------------
// Buffers

int Control::setDataObject(const QString &name)
{
    const Definition *def = findDefinition(name);
    if (!def) {
        // An unknown name still installs an empty definition, so the previous layout does not stay
        // on show behind the -1.
        setDefinition(Definition());
        return -1;
    }
    return setDefinition(*def);
}

int Control::setDefinition(const Definition &definition)
{
    // The definition goes to both m_def, for the view, and m_data, for the rows, before the view
    // is rebuilt. The current column and the read-only flag belonged to the old layout and start
    // over.
    m_def = definition;
    m_data.setDefinition(definition);
    m_currentColumn = 0;
    m_readOnly = false;
    rebuildView();
    // A definition counts as empty when it has neither name nor columns; one with columns and no
    // name still returns 1.
    return m_def.name.isEmpty() && m_def.columns.isEmpty() ? -1 : 1;
}

// The common ending of the calls that change which rows there are. It has to come after the change
// in m_data, so that fields, scroll range and drawing follow the new rows.
void Control::rowsChanged()
{
    refreshEditors();
    updateScrollBars();
    viewport()->update();
}

int Control::reset()
{
    m_data.reset();
    rowsChanged();
    return 1;
}

// Returns true when the message box was shown and false when the hook answered 1 and so took the
// error over. Without a transaction object the hook still runs, with code -1 and a fixed text.
bool Control::raiseDbError(const QString &sql, Buffer buffer, long row)
{
    const rt::Transaction *trans = m_data.transObject();
    const long code = trans ? trans->SQLDBCode : -1;
    const QString text = trans ? trans->SQLErrText : QStringLiteral("没有设置事务对象");
    if (onDbError && onDbError(code, text, sql, buffer, row) == 1)
        return false;
    rt::messageBox(QStringLiteral("数据库错误"), text, rt::Icon::StopSign);
    return true;
}

long Control::retrieve(const QVariantList &arguments)
{
    const long rows = m_data.retrieve(arguments);
    // Zero rows is a result too: the rows shown before have to leave the screen. A negative answer
    // skips the refresh.
    if (rows >= 0)
        rowsChanged();
    return rows;
}

long Control::insertRow(long before)
{
    const long row = m_data.insertRow(before);
    if (row > 0)
        rowsChanged();
    return row;
}

int Control::deleteRow(long row)
{
    const int done = m_data.deleteRow(row);
    if (done > 0)
        rowsChanged();
    return done;
}

long Control::deleteSelectedRows()
{
    const long moved = m_data.deleteSelectedRows();
    if (moved > 0)
        rowsChanged();
    return moved;
}

long Control::modifiedCount() const
{
    return m_data.modifiedCount();
}

// ---------------------------------------------------------------------------------------------------------------
// Items

QVariant Control::getItem(long row, int column, Buffer b, bool original) const
{
    return m_data.getItem(row, column, b, original);
}

QVariant Control::getItem(long row, const QString &column, Buffer b, bool original) const
{
    return m_data.getItem(row, columnNumber(column), b, original);
}

QString Control::getItemString(long row, const QString &column, Buffer b, bool original) const
{
    return m_data.getItemString(row, columnNumber(column), b, original);
}

double Control::getItemNumber(long row, const QString &column, Buffer b, bool original) const
{
    const QVariant v = getItem(row, column, b, original);
    // Null becomes 0.0, so a caller who must tell null from a stored zero has to use getItem().
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime Control::getItemDateTime(long row, const QString &column, Buffer b, bool original) const
{
    return getItem(row, column, b, original).toDateTime();
}

int Control::setItem(long row, int column, const QVariant &value)
{
    if (m_data.setItem(row, column, value) < 0)
        return -1;
    // The fields show one row, so a change elsewhere needs a repaint and no more: with row 5
    // current, setting row 3 leaves the fields alone. While no row is current (0), row 1 counts as
    // the one in the fields.
    const long current = m_data.currentRow();
    if (row == current || (current == 0 && row == 1))
        refreshEditors(column);
    viewport()->update();
    return 1;
}

int Control::setItem(long row, const QString &column, const QVariant &value)
{
    return setItem(row, columnNumber(column), value);
}

ItemStatus Control::getItemStatus(long row, int column, Buffer b) const
{
    return m_data.getItemStatus(row, column, b);
}

ItemStatus Control::getItemStatus(long row, const QString &column, Buffer b) const
{
    const int c = columnNumber(column);
    // Column 0 means the row itself, so an unknown name must not be passed on as 0: the answer
    // would be the row's status.
    return c ? m_data.getItemStatus(row, c, b) : ItemStatus::NotModified;
}

int Control::setItemStatus(long row, int column, Buffer b, ItemStatus status)
{
    return m_data.setItemStatus(row, column, b, status);
}

int Control::setItemStatus(long row, const QString &column, Buffer b, ItemStatus status)
{
    const int c = columnNumber(column);
    // The same guard as in getItemStatus(): a misspelt name fails instead of addressing the row as
    // column 0.
    return c ? m_data.setItemStatus(row, c, b, status) : -1;
}

int Control::resetUpdate()
{
    return m_data.resetUpdate();
}

int Control::update(bool accept, bool resetFlags)
{
    return m_data.update(accept, resetFlags);
}

// ---------------------------------------------------------------------------------------------------------------
// Selection and position

int Control::selectRow(long row, bool select)
{
    if (m_data.selectRow(row, select) < 0)
        return -1;
    viewport()->update();
    return 1;
}

int Control::selectRows(long first, long last, bool select)
{
    if (m_data.selectRows(first, last, select) < 0)
        return -1;
    viewport()->update();
    return 1;
}

bool Control::isSelected(long row) const
{
    return m_data.isSelected(row);
}

long Control::getSelectedRow(long after) const
{
    return m_data.getSelectedRow(after);
}

int Control::setRow(long row)
{
    if (row < 1 || row > rowCount())
        return -1;
    // Must run before the row changes, while the typed text still belongs to the current item;
    // afterwards it would meet the new row.
    acceptText();
    setCurrent(row, m_currentColumn);
    return 1;
}

int Control::scrollToRow(long row)
{
    // This check also keeps the clamp below valid, which needs an upper bound of at least 1.
    if (rowCount() == 0)
        return -1;
    // Out-of-range rows go to the nearest end here, whereas setRow() refuses them.
    row = std::clamp(row, 1L, rowCount());
    setRow(row);
    if (m_def.style == Style::Grid) {
        const int h = std::max(1, rowHeightPx());
        const int top = int(row - 1) * h;
        QScrollBar *bar = verticalScrollBar();
        // The header takes its height from the viewport, so rows have just the rest. The bar moves
        // by the least that shows the whole row. With rows of 20 pixels, 100 visible and the bar
        // at 0, row 10 spans 180 to 200 and sets the bar to 100; going back to row 3 then sets it
        // to 40, and a row already in full view leaves it alone.
        const int visible = std::max(1, viewport()->height() - headerHeightPx());
        if (top < bar->value())
            bar->setValue(top);
        else if (top + h > bar->value() + visible)
            bar->setValue(top + h - visible);
    }
    return 1;
}

QString Control::getColumnName() const
{
    // Column 0, no current column, gives an empty name instead of index -1.
    return m_currentColumn >= 1 && m_currentColumn <= m_def.columns.size() ? m_def.columns[m_currentColumn - 1].name
                                                                           : QString();
}

int Control::setColumn(const QString &column)
{
    return setColumn(columnNumber(column));
}

void Control::setRedraw(bool on)
{
    m_redraw = on;
    // Qt ignores update() on a widget whose updates are disabled, so the repaint on switching back
    // on shows everything changed in between.
    viewport()->setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

// ---------------------------------------------------------------------------------------------------------------
// Sorting and files

int Control::setSort(const QString &order)
{
    return m_data.setSort(order);
}

int Control::sort()
{
    if (!m_data.hasSort())
        return 1;
    m_data.sort();
    // The current row number may hold another row's data after sorting, so the fields are filled
    // again. The number of rows is the same, which is why the scroll bars need no update.
    refreshEditors();
    viewport()->update();
    return 1;
}

long Control::importFile(const QString &path)
{
    const long added = m_data.importFile(path);
    // Zero is a refusal here (import::TooManyRows), not an empty success as in retrieve().
    if (added > 0)
        rowsChanged();
    return added;
}

int Control::saveAs(const QString &path) const
{
    return m_data.saveAs(path);
}

QByteArray Control::exportText() const
{
    return m_data.exportText();
}

size_t Control::storageBytes() const
{
    return m_data.storageBytes();
}

} // namespace rt::dw
