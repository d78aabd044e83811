// The views of a data window: the grid (header band over one line a row) and the free form (one row, labels
// and inputs in tab order), their editing, events, and the rendering of a print layout.
#include "bandlayout.h"
#include "control.h"
#include "valuetext.h"

#include "runtime/files/path.h"
#include "runtime/files/regularfile.h"
#include "runtime/print/printengine.h"
#include "runtime/print/printjob.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/units.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <qdrawutil.h>

#include <algorithm>
#include <utility>

namespace rt::dw {

namespace {

// "yyyy-mm-dd  hh:mm:ss" as the layouts write it, for QDateTime::toString: mm after hh: are minutes.
QString qtDateFormat(const QString &f)
{
    QString out;
    // Set by the first hour run and not cleared again, so the date has to stand before the time.
    // "yyyy-mm-dd hh:mm:ss" gives "yyyy-MM-dd HH:mm:ss": the first mm comes before hh and turns
    // into months, the second stays minutes.
    bool afterHour = false;
    for (qsizetype i = 0; i < f.size();) {
        auto run = [&](QChar c) {
            qsizetype j = i;
            while (j < f.size() && f[j].toLower() == c)
                ++j;
            return j - i;
        };
        const QChar c = f[i].toLower();
        if (c == u'y' || c == u'd' || c == u's') {
            const qsizetype n = run(c);
            out += QString(n, c == u'y' ? u'y' : c);
            i += n;
        } else if (c == u'h') {
            const qsizetype n = run(c);
            // A capital H makes QDateTime write hours from 0 to 23, whatever case the layout uses.
            out += QString(n, u'H');
            afterHour = true;
            i += n;
        } else if (c == u'm') {
            const qsizetype n = run(c);
            out += QString(n, afterHour ? u'm' : u'M');
            i += n;
        } else {
            if (c.isLetter())
                out += u'\'' + QString(f[i]) + u'\'';
            else
                out += f[i];
            ++i;
        }
    }
    return out;
}

bool allAsterisks(const QString &f)
{
    // all_of is true for an empty range, so without the first test a missing format would count as
    // a password mask.
    return !f.isEmpty() && std::all_of(f.begin(), f.end(), [](QChar c) { return c == u'*'; });
}

} // namespace

// The state of one input field of a free form, tied to one column object of the definition. The
// widgets belong to the viewport and are only pointed to, so an Editor must go before or together
// with them, as rebuildEditors does.
struct Control::Editor
{
    int object = -1; // index into the definition's objects
    int column = 0; // from 1
    // Either the combo or the line edit, whichever takes the place of the object. For a drop-down,
    // line is the combo's own inner line edit, or null when the drop-down cannot be typed in.
    QWidget *widget = nullptr;
    QLineEdit *line = nullptr;
    QComboBox *combo = nullptr;
    // Set by the user's edits and by setText, cleared when the field is refreshed or committed;
    // editorCommit does nothing while it is false.
    bool dirty = false;
    bool childLoaded = false;
    bool masked = false; // a password field outside editing: it shows its display format, not its text
    QString accepted; // the last text within the limit and all GBK
};

Control::Control(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setFrameShape(QFrame::StyledPanel);
    // The data side calls back through these two hooks: one commits the open fields, the other
    // reports a database error through this control.
    m_data.acceptEdit = [this] { return acceptText(); };
    m_data.dbError = [this](const QString &sql, Buffer buffer, long row) { raiseDbError(sql, buffer, row); };
}

// Defaulted here and not in the class, because the unique_ptr elements of m_editors need the
// complete Editor to delete it.
Control::~Control() = default;

const Object *Control::object(const QString &name) const
{
    const int i = m_def.objectIndex(name.trimmed());
    return i < 0 ? nullptr : &m_def.objects[i];
}

int Control::rowHeightPx() const
{
    return rt::units::toPixelsY(m_def.detailHeight);
}

int Control::headerHeightPx() const
{
    // Only a grid has a header that stands still while the rows scroll. In a free form the header
    // moves with the page, so 0 is given here and the drawing code there takes headerHeight from
    // the definition.
    return m_def.style == Style::Grid ? rt::units::toPixelsY(m_def.headerHeight) : 0;
}

int Control::layoutWidthPx() const
{
    int right = 0;
    // x + width covers boxes and x2 covers the far end of lines; hidden objects do not widen the
    // scroll range.
    for (const Object &o : m_def.objects)
        if (o.visible)
            right = std::max(right, std::max(o.x + o.width, o.x2));
    return rt::units::toPixelsX(right) + 2;
}

void Control::updateScrollBars()
{
    const int w = layoutWidthPx();
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    if (m_def.style == Style::Grid) {
        // The range is what does not fit under the header: 100 rows of 20 pixels in a viewport of
        // 325 with a header of 25 give 2000 - 300, so the bar runs from 0 to 1700. The value is in
        // pixels, and a single step moves by one row.
        const int content = int(rowCount()) * rowHeightPx();
        const int visible = std::max(0, viewport()->height() - headerHeightPx());
        verticalScrollBar()->setRange(0, std::max(0, content - visible));
        verticalScrollBar()->setPageStep(visible);
        verticalScrollBar()->setSingleStep(std::max(1, rowHeightPx()));
    } else {
        const int content = rt::units::toPixelsY(m_def.detailHeight);
        verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
        verticalScrollBar()->setPageStep(viewport()->height());
    }
}

void Control::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void Control::scrollContentsBy(int dx, int dy)
{
    // The fields are real child widgets that painting does not move, so they are shifted by the
    // same distance as the drawn content.
    for (auto &e : m_editors)
        e->widget->move(e->widget->pos() + QPoint(dx, dy));
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------------------------
// Texts of items

QString Control::computeText(const Object &obj, long row) const
{
    // The row number needs no compiled function, so this one expression is answered here. Row 0,
    // which the header and summary bands pass, gives a blank.
    if (obj.expression.trimmed().compare(QLatin1String("getrow()"), Qt::CaseInsensitive) == 0)
        return row > 0 ? QString::number(row) : QString();
    if (obj.compute && row > 0)
        return obj.compute(*this, int(row));
    return QString();
}

// Gives the text a reader sees, not the stored one. Null is blank, a code's display text comes
// before any masking or format, and obj may be null, in which case no object format applies.
QString Control::itemText(quint32 rec, int col, const Object *obj, long row) const
{
    if (m_data.store().isNull(rec, col))
        return QString();
    const Column &column = m_def.columns[col];
    // For an object with an edit mask the mask takes the place of the display format, even when
    // the mask is empty.
    const QString format = obj ? (obj->edit.kind == EditKind::EditMask ? obj->edit.mask : obj->format) : QString();
    switch (column.type) {
    case ColumnType::Char: {
        const QString v = m_data.store().text(rec, col);
        for (const Code &code : column.codes)
            if (code.data == v)
                return code.display;
        // The result does not depend on the length of the password: with the format "***" a stored
        // "abcdef" shows three asterisks, and with no format nine. Only an empty password shows as
        // empty.
        if (allAsterisks(format) || (obj && obj->edit.password && format.isEmpty()))
            return v.isEmpty() ? QString() : (allAsterisks(format) ? format : QString(9, u'*'));
        return v;
    }
    case ColumnType::Number:
    case ColumnType::Long: {
        const QString v = column.type == ColumnType::Number ? ValueText::formatNumber(m_data.store().real(rec, col))
                                                            : QString::number(m_data.store().integer(rec, col));
        // Codes are compared as text, so the data of a code must be spelled the way the number is
        // written here.
        for (const Code &code : column.codes)
            if (code.data == v)
                return code.display;
        return v;
    }
    case ColumnType::DateTime: {
        const QDateTime t = RowStore::toDateTime(m_data.store().integer(rec, col));
        if (format.isEmpty() || format.compare(QLatin1String("[general]"), Qt::CaseInsensitive) == 0)
            return ValueText::formatDateTime(m_data.store().integer(rec, col));
        return t.toString(qtDateFormat(format));
    }
    }
    Q_UNUSED(row);
    return QString();
}

QString Control::displayText(long row, const QString &name) const
{
    const Object *obj = object(name);
    if (obj) {
        switch (obj->kind) {
        case ObjectKind::Text:
            return obj->text;
        case ObjectKind::Compute:
            return computeText(*obj, row);
        case ObjectKind::Column:
            break;
        default:
            return QString();
        }
    }
    // The name may be that of an object or, when no object has it, that of a column.
    const int col = m_def.columnIndex(obj ? obj->column : name);
    quint32 rec;
    if (col < 0 || !m_data.recordOf(row, Buffer::Primary, &rec))
        return QString();
    // Asked for by column name, the value still needs an object for its format and password
    // setting, or a password column would come out in plain text. With several objects on the
    // column the last one counts.
    if (!obj) {
        for (const Object &o : m_def.objects)
            if (o.kind == ObjectKind::Column && o.column.compare(name, Qt::CaseInsensitive) == 0)
                obj = &o;
    }
    return itemText(rec, col, obj, row);
}

// ---------------------------------------------------------------------------------------------------------------
// Painting

void Control::paintBand(QPainter &p, Band band, long row, int top) const
{
    // The layout works in the definition's units and is turned into pixels here. top is the band's
    // upper edge in the viewport and already holds the vertical scroll, so only the horizontal one
    // is added.
    const int dx = -horizontalScrollBar()->value();
    const auto textOf = [&](const Object &o) { return displayText(row, o.name); };
    for (const PlacedObject &placed : layOutBand(m_def, band, textOf)) {
        const Object &o = m_def.objects[placed.index];
        const QRect &b = placed.box;
        const QRect r = rt::units::toPixels(b.x(), b.y(), b.width(), b.height()).translated(dx, top);
        switch (o.kind) {
        case ObjectKind::Line: {
            QPen pen(o.color);
            pen.setWidth(std::max(1, rt::units::toPixelsY(o.penWidth)));
            p.setPen(pen);
            const QLine &l = placed.line;
            p.drawLine(QPoint(rt::units::toPixelsX(l.x1()) + dx, rt::units::toPixelsY(l.y1()) + top),
                QPoint(rt::units::toPixelsX(l.x2()) + dx, rt::units::toPixelsY(l.y2()) + top));
            continue;
        }
        case ObjectKind::Rectangle:
            p.setPen(o.color);
            p.setBrush(o.background == Qt::transparent ? Qt::NoBrush : QBrush(o.background));
            // With a thin pen drawRect covers one pixel more than the rectangle's width and
            // height, so a box of 10 by 5 is drawn as 9 by 4 to stay inside its place.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            // Borders of later objects are drawn with drawRect too and would be filled if the
            // brush stayed set.
            p.setBrush(Qt::NoBrush);
            continue;
        case ObjectKind::Picture: {
            const QImage image = rt::readImageFile(rt::path(o.picture));
            if (!image.isNull())
                p.drawImage(r, image);
            continue;
        }
        default:
            break;
        }
        // A column with its edit in place draws nothing itself.
        bool hasEditor = false;
        // Compared by object, not by column, so a second object on the same column is still drawn.
        for (const auto &e : m_editors)
            hasEditor = hasEditor || e->object == placed.index;
        if (hasEditor)
            continue;
        if (o.background != Qt::transparent)
            p.fillRect(r, o.background);
        // The highlight behind a selected row is filled by paintEvent before the band is drawn;
        // here only the text colour follows it.
        const bool selected = band == Band::Detail && isSelected(row) && m_def.style == Style::Grid;
        switch (o.border) {
        case border::Box:
        case border::Resize:
            p.setPen(palette().color(QPalette::Dark));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            break;
        case border::Shadow:
            p.setPen(palette().color(QPalette::Shadow));
            p.drawRect(r.adjusted(0, 0, -2, -2));
            p.drawLine(r.bottomLeft() + QPoint(2, 0), r.bottomRight());
            p.drawLine(r.topRight() + QPoint(0, 2), r.bottomRight());
            break;
        case border::Underline:
            p.setPen(o.color);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        case border::Lowered:
            qDrawShadePanel(&p, r, palette(), true, 1);
            break;
        case border::Raised:
            qDrawShadePanel(&p, r, palette(), false, 1);
            break;
        default:
            break;
        }
        // The text stands in its box as on paper. Only the screen has neighbours drawn over a text that runs past
        // its field, so it cuts there, at a line of the face at least: descenders and tall CJK characters of a
        // field lower than its face's line are drawn whole, as its editor shows them.
        QRect clip = r;
        // The missing height is split between top and bottom: a face of 20 pixels in a box of 15
        // lacks 5, so the clip grows by 2 above and 3 below.
        const int need = QFontMetrics(placed.font).height() - clip.height();
        if (need > 0)
            clip.adjust(0, -need / 2, 0, need - need / 2);
        p.save();
        // Intersecting keeps the clip paintEvent sets for a grid, so a text in a half-scrolled row
        // cannot run over the header. The save and restore around it keep this clip from reaching
        // the next object.
        p.setClipRect(clip, Qt::IntersectClip);
        rt::print::paintText(p, QRectF(r), placed.text, placed.font, placed.alignment,
            selected ? palette().color(QPalette::HighlightedText) : o.color);
        p.restore();
    }
}

void Control::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    if (m_def.objects.isEmpty())
        return;
    const int dy = verticalScrollBar()->value();
    if (m_def.style == Style::FreeForm) {
        paintBand(p, Band::Header, 0, -dy);
        // A form shows one row: the current one, or the first when none is current. refreshEditors
        // chooses in the same way, so drawn items and fields belong to the same record.
        if (rowCount() > 0)
            paintBand(p, Band::Detail, m_data.currentRow() > 0 ? m_data.currentRow() : 1,
                rt::units::toPixelsY(m_def.headerHeight) - dy);
        return;
    }
    const int header = headerHeightPx();
    const int h = std::max(1, rowHeightPx());
    p.save();
    p.setClipRect(0, header, viewport()->width(), viewport()->height() - header);
    // With a scroll of 45 and rows of 20 pixels the first row is 45 / 20 + 1 = 3, drawn 5 pixels
    // above the header's lower edge and clipped there. The last row is reckoned with the full
    // viewport height, header included, so it may lie below the visible part but is not missed.
    const long first = dy / h + 1;
    const long last = std::min(rowCount(), long((dy + viewport()->height()) / h + 1));
    for (long row = first; row <= last; ++row) {
        const int top = header + int(row - 1) * h - dy;
        if (isSelected(row))
            p.fillRect(0, top, viewport()->width(), h, palette().color(QPalette::Highlight));
        paintBand(p, Band::Detail, row, top);
    }
    p.restore();
    // Drawn after the rows and without the vertical scroll, so the header stays in place; it still
    // follows the horizontal scroll through paintBand.
    if (header > 0) {
        p.fillRect(0, 0, viewport()->width(), header, palette().color(QPalette::Button));
        paintBand(p, Band::Header, 0, 0);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Hit tests and events

QString Control::objectAt(const QPoint &pos, long *row) const
{
    *row = 0;
    // Only x takes the scroll value here, because the vertical scroll is already part of top in
    // each case below.
    const int x = pos.x() + horizontalScrollBar()->value();
    Band band = Band::Detail;
    int top = 0;
    if (m_def.style == Style::Grid) {
        const int header = headerHeightPx();
        if (pos.y() < header) {
            band = Band::Header;
        } else {
            const int h = std::max(1, rowHeightPx());
            // The reverse of the row placing in paintEvent. With a header of 25, a scroll of 45
            // and rows of 20, y = 30 gives (30 - 25 + 45) / 20 + 1 = row 3. A point below the last
            // row returns no name and leaves the row at 0.
            const long r = (pos.y() - header + verticalScrollBar()->value()) / h + 1;
            if (r > rowCount())
                return QString();
            *row = r;
            top = header + int(r - 1) * h - verticalScrollBar()->value();
        }
    } else {
        const int y = pos.y() + verticalScrollBar()->value();
        const int header = rt::units::toPixelsY(m_def.headerHeight);
        if (y < header) {
            band = Band::Header;
            top = -verticalScrollBar()->value();
        } else {
            if (rowCount() > 0)
                *row = m_data.currentRow() > 0 ? m_data.currentRow() : 1;
            top = header - verticalScrollBar()->value();
        }
    }
    // The object drawn last lies on top.
    for (int i = int(m_def.objects.size()) - 1; i >= 0; --i) {
        const Object &o = m_def.objects[i];
        if (o.band != band || !o.visible || o.kind == ObjectKind::Line)
            continue;
        const QRect r = rt::units::toPixels(o.x, o.y, o.width, o.height).translated(0, top);
        if (r.contains(x, pos.y()))
            return o.name;
    }
    return QString();
}

QRect Control::objectRect(const QString &name, long row) const
{
    const Object *o = object(name);
    if (!o)
        return {};
    int top = 0;
    if (o->band == Band::Detail) {
        // The row matters only in a grid, and one below 1 counts as the first. A form has a single
        // place for its detail band, right under the header.
        top = m_def.style == Style::Grid ? headerHeightPx() + int(std::max(row, 1L) - 1) * rowHeightPx()
                                         : rt::units::toPixelsY(m_def.headerHeight);
    }
    return rt::units::toPixels(o->x, o->y, o->width, o->height)
        .translated(-horizontalScrollBar()->value(), top - verticalScrollBar()->value());
}

// Text in the fields must be committed before this is called with another row, since
// refreshEditors fills them from the new record. onRowFocusChanged runs after that, so its handler
// finds the fields on the new row. A column out of range leaves the current column as it is.
void Control::setCurrent(long row, int column)
{
    const bool rowChanged = row != m_data.currentRow();
    m_data.setCurrentRow(row);
    if (column >= 1 && column <= m_def.columns.size())
        m_currentColumn = column;
    if (rowChanged) {
        refreshEditors();
        if (onRowFocusChanged)
            onRowFocusChanged(row, QString());
    }
    viewport()->update();
}

void Control::mousePressEvent(QMouseEvent *event)
{
    long row = 0;
    const QString name = objectAt(event->position().toPoint(), &row);
    if (event->button() == Qt::LeftButton) {
        // The row changes only if the open fields accept their text; a refused value keeps the
        // current row. onClicked runs in both cases and gets the row that was hit.
        if (row > 0 && row != m_data.currentRow() && acceptText() >= 0)
            setCurrent(row, m_currentColumn);
        if (onClicked)
            onClicked(row, name);
    }
    if (onMousePress)
        onMousePress(event, row, name);
    setFocus(Qt::MouseFocusReason);
}

void Control::mouseReleaseEvent(QMouseEvent *event)
{
    long row = 0;
    const QString name = objectAt(event->position().toPoint(), &row);
    if (onMouseRelease)
        onMouseRelease(event, row, name);
}

void Control::mouseDoubleClickEvent(QMouseEvent *event)
{
    long row = 0;
    const QString name = objectAt(event->position().toPoint(), &row);
    if (event->button() == Qt::LeftButton && onDoubleClicked)
        onDoubleClicked(row, name);
}

void Control::mouseMoveEvent(QMouseEvent *event)
{
    long row = 0;
    const QString name = objectAt(event->position().toPoint(), &row);
    if (onMouseMove)
        onMouseMove(event, row, name);
}

void Control::keyPressEvent(QKeyEvent *event)
{
    // A key a field lets go on comes up here after the field's filter offered it.
    const bool offered = std::exchange(m_offeredKey, nullptr) == event && isEditor(QApplication::focusWidget());
    // The filter's event is recognised by its address, and the exchange above forgets it after one
    // look, so onKey is not asked twice about one key. The focus test keeps a later event that
    // reuses the address from being mistaken for it when no field has the focus.
    if (!offered && onKey && onKey(event))
        return;
    if (m_def.style == Style::Grid && rowCount() > 0) {
        // Row 0, with no current row, works too: Up gives max(1, -1) and Down gives
        // min(rowCount(), 1), both row 1.
        long row = m_data.currentRow();
        switch (event->key()) {
        case Qt::Key_Up:
            row = std::max(1L, row - 1);
            break;
        case Qt::Key_Down:
            row = std::min(rowCount(), row + 1);
            break;
        case Qt::Key_Home:
            row = 1;
            break;
        case Qt::Key_End:
            row = rowCount();
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        scrollToRow(row);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

QList<QWidget *> Control::tabStops() const
{
    QList<QWidget *> stops;
    // m_editors is built in tab order, so the list needs no sorting.
    for (const auto &e : m_editors)
        stops << e->widget;
    return stops;
}

void Control::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The focus belongs in the current field of a form.
    for (auto &e : m_editors)
        if (e->column == m_currentColumn && e->widget->isEnabled()) {
            e->widget->setFocus(event->reason());
            return;
        }
    // No enabled field matches the current column, so the first field takes the focus. After a
    // mouse click this is left out, so clicking the form's background does not jump to the first
    // field.
    if (!m_editors.empty() && event->reason() != Qt::MouseFocusReason)
        m_editors.front()->widget->setFocus(event->reason());
}

bool Control::isEditor(const QObject *widget) const
{
    // The inner line edit of a typed drop-down is a widget of its own and may hold the focus
    // instead of the combo, so both count as the field.
    for (const auto &e : m_editors)
        if (widget && (e->widget == widget || (e->combo && e->combo->lineEdit() == widget)))
            return true;
    return false;
}

bool Control::eventFilter(QObject *watched, QEvent *event)
{
    Editor *editor = nullptr;
    for (auto &e : m_editors)
        if (e->widget == watched || (e->combo && e->combo->lineEdit() == watched))
            editor = e.get();
    if (!editor)
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // Offered where it starts, at the focused field, not again from a typed drop-down on its way up.
        if (watched != QApplication::focusWidget())
            break;
        // Noted before onKey is asked, so keyPressEvent can tell that this key was already offered
        // if the field passes it up. A key that onKey takes does not travel on, and the note is
        // cleared.
        m_offeredKey = event;
        if (onKey && onKey(static_cast<QKeyEvent *>(event))) {
            m_offeredKey = nullptr;
            return true;
        }
        break;
    case QEvent::MouseMove:
        // A move over a field is a move over the form: the field's object is under the pointer.
        if (onMouseMove) {
            auto *me = static_cast<QMouseEvent *>(event);
            // objectAt expects viewport coordinates, while the event counts from the field's
            // corner. The handler gets the event unchanged, with its position still relative to
            // the field.
            const QPoint pos = static_cast<QWidget *>(watched)->mapTo(viewport(), me->position().toPoint());
            long row = 0;
            const QString name = objectAt(pos, &row);
            onMouseMove(me, row, name);
        }
        break;
    case QEvent::FocusIn:
        // The current column follows the focus, and a masked password gets its real text back
        // before the user types.
        m_currentColumn = editor->column;
        maskPassword(*editor, false);
        if (editor->combo && !editor->childLoaded) {
            const Object &o = m_def.objects[editor->object];
            if (o.edit.kind == EditKind::DropDownChild && m_data.transObject()) {
                Control child;
                if (child.setDataObject(o.edit.child) > 0) {
                    child.setTransObject(m_data.transObject());
                    child.onDbError = [](long, const QString &, const QString &, Buffer, long) { return 1L; };
                    child.retrieve();
                    // Filling an empty combo selects its first item and so replaces the text. The
                    // text is kept aside, the selection removed after the loop, and the text put
                    // back.
                    const QString text = editor->combo->currentText();
                    QString shown;
                    // The first visible detail object of the child supplies the text shown in the
                    // list; childData names the column whose value is stored. If the child has no
                    // such object, the value itself is shown.
                    for (const Object &co : child.definition().objects)
                        if (co.band == Band::Detail && co.visible && shown.isEmpty())
                            shown = co.name;
                    for (long r = 1; r <= child.rowCount(); ++r) {
                        const QString data = child.getItemString(r, o.edit.childData);
                        const QString display = shown.isEmpty() ? data : child.displayText(r, shown);
                        editor->combo->addItem(display, data);
                    }
                    editor->combo->setCurrentIndex(-1);
                    editor->combo->setEditText(text);
                }
            }
            // Set whether or not a list could be read, so the child is queried at most once in the
            // life of an editor.
            editor->childLoaded = true;
        }
        break;
    case QEvent::FocusOut:
        // A handler or message box opened by editorCommit can take the focus away, which brings
        // another FocusOut; m_committing keeps that one from starting a second commit.
        if (!m_committing && editorCommit(*editor) < 0)
            QMetaObject::invokeMethod(
                editor->widget,
                [w = QPointer<QWidget>(editor->widget)] {
                    // A refused field gets the focus back only after the present focus change is
                    // finished, hence the queued call. By then rebuildEditors may have deleted the
                    // widget, which the QPointer shows as null.
                    if (w)
                        w->setFocus();
                },
                Qt::QueuedConnection);
        else if (!editor->dirty)
            maskPassword(*editor, true);
        break;
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------------------
// Editing in a form

void Control::rebuildView()
{
    rebuildEditors();
    updateScrollBars();
    viewport()->update();
}

void Control::rebuildEditors()
{
    // The new fields are new widgets, so the focus is remembered by column and given back at the
    // end. 0 stands for no field, as columns count from 1.
    QWidget *focused = QApplication::focusWidget();
    int focusedColumn = 0;
    for (auto &e : m_editors)
        if (e->widget == focused || (e->combo && e->combo->lineEdit() == focused))
            focusedColumn = e->column;
    // Emptied before the widgets are deleted, so events they still send find no editor in
    // eventFilter and start no commit. Text not committed by then is dropped.
    m_editors.clear(); // unique_ptr does not own the widgets
    // The property marks the widgets made here, so other children of the viewport are left alone.
    for (QWidget *w : viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->property("qorvi_dw_editor").toBool())
            delete w;
    if (m_def.style != Style::FreeForm || m_readOnly)
        return;
    std::vector<int> order;
    for (int i = 0; i < m_def.objects.size(); ++i) {
        const Object &o = m_def.objects[i];
        if (o.kind == ObjectKind::Column && o.visible && o.tabOrder > 0 && o.band == Band::Detail
            && m_def.columnIndex(o.column) >= 0)
            order.push_back(i);
    }
    // Fields with the same tab order keep the order of the definition, because the sort is stable.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return m_def.objects[a].tabOrder < m_def.objects[b].tabOrder; });
    QWidget *previous = nullptr;
    for (int index : order) {
        const Object &o = m_def.objects[index];
        auto e = std::make_unique<Editor>();
        e->object = index;
        e->column = m_def.columnIndex(o.column) + 1;
        const Column &col = m_def.columns[e->column - 1];
        if (o.edit.kind == EditKind::DropDownList || o.edit.kind == EditKind::DropDownChild) {
            e->combo = new QComboBox(viewport());
            e->combo->setEditable(o.edit.kind == EditKind::DropDownChild ? o.edit.allowEdit || true : o.edit.allowEdit);
            for (const Code &code : col.codes)
                e->combo->addItem(code.display, code.data);
            e->widget = e->combo;
            // The lambdas keep a plain pointer. It stays good when the unique_ptr moves into
            // m_editors, since the Editor itself does not move.
            Editor *raw = e.get();
            // activated comes only from a choice by the user, so setCurrentIndex in refreshEditors
            // does not mark the field dirty. textEdited below is used for the same reason.
            connect(e->combo, &QComboBox::activated, this, [this, raw](int) {
                raw->dirty = true;
                if (onEditChanged)
                    onEditChanged(m_data.currentRow(), m_def.columns[raw->column - 1].name, raw->combo->currentText());
            });
            if (e->combo->lineEdit()) {
                e->line = e->combo->lineEdit();
                e->line->installEventFilter(this);
            }
        } else {
            e->line = new QLineEdit(viewport());
            e->widget = e->line;
            if (o.edit.password)
                e->line->setEchoMode(QLineEdit::Password);
            if (o.edit.kind == EditKind::EditMask && !o.edit.mask.isEmpty()) {
                // "####" is 4 digits out of 4 characters and gets the validator [0-9]{0,4};
                // "##-##" is 4 out of 5 and gets an input mask.
                const qsizetype digits = o.edit.mask.count(u'#');
                // Digits alone make a number field, which takes up to that many digits and no blanks.
                if (digits == o.edit.mask.size())
                    e->line->setValidator(new QRegularExpressionValidator(
                        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e->line));
                else
                    e->line->setInputMask(rt::inputMaskOf(o.edit.mask));
            }
        }
        if (e->line) {
            // A limit of the field itself goes before the width of the column.
            const int limit = o.edit.limit > 0 ? o.edit.limit : col.width;
            Editor *raw = e.get();
            connect(e->line, &QLineEdit::textEdited, this, [this, raw, limit](const QString &text) {
                // The limit counts GBK bytes: typing past it is refused, not cut; so is a character GBK cannot
                // hold, which would be stored as '?' or not at all. A mask keeps its own length.
                if (raw->line->inputMask().isEmpty() && !rt::takesEdit(raw->accepted, text, limit)) {
                    // Puts the cursor back where it was before the refused input: with "abcd"
                    // accepted and "abXcd" typed the cursor is at 3, and 3 - (5 - 4) = 2. The
                    // clamp covers edits that replaced a selection.
                    const int cursor = raw->line->cursorPosition() - int(text.size() - raw->accepted.size());
                    raw->line->setText(raw->accepted);
                    raw->line->setCursorPosition(std::clamp(cursor, 0, int(raw->accepted.size())));
                    return;
                }
                // Each accepted text is the one to return to if the next edit is refused, and the
                // one maskPassword puts back.
                raw->accepted = text;
                raw->dirty = true;
                if (onEditChanged)
                    onEditChanged(m_data.currentRow(), m_def.columns[raw->column - 1].name, text);
            });
        }
        e->widget->setProperty("qorvi_dw_editor", true);
        e->widget->setMouseTracking(true);
        e->widget->setFont(objectFont(o));
        e->widget->setToolTip(QString());
        e->widget->installEventFilter(this);
        // The layouts were drawn for fonts with a short line; a CJK face needs a taller field to show its
        // characters whole, so a low field grows about its middle.
        QRect r = objectRect(o.name, 1);
        const int need = e->widget->sizeHint().height() - r.height();
        if (need > 0)
            r.adjust(0, -need / 2, 0, need - need / 2);
        e->widget->setGeometry(r);
        e->widget->show();
        if (previous)
            QWidget::setTabOrder(previous, e->widget);
        previous = e->widget;
        m_editors.push_back(std::move(e));
    }
    // The fields are filled before the focus is given back, because FocusIn takes a password's
    // text from accepted, which is set here.
    refreshEditors();
    for (auto &e : m_editors)
        if (e->column == focusedColumn)
            e->widget->setFocus();
}

// Column 0 means all fields. Text not yet committed is overwritten and the field counts as clean
// afterwards, so this also serves to undo an edit.
void Control::refreshEditors(int column)
{
    const long row = m_data.currentRow() > 0 ? m_data.currentRow() : (rowCount() > 0 ? 1 : 0);
    quint32 rec = 0;
    const bool have = m_data.recordOf(row, Buffer::Primary, &rec);
    for (auto &e : m_editors) {
        if (column && e->column != column)
            continue;
        // Without a record there is nothing to store into, so the fields are locked until a row
        // exists.
        e->widget->setEnabled(have);
        e->dirty = false;
        QString text;
        if (have && !m_data.store().isNull(rec, e->column - 1)) {
            const Column &col = m_def.columns[e->column - 1];
            switch (col.type) {
            case ColumnType::Char:
                text = m_data.store().text(rec, e->column - 1);
                break;
            case ColumnType::Number:
                text = ValueText::formatNumber(m_data.store().real(rec, e->column - 1));
                break;
            case ColumnType::Long:
                text = QString::number(m_data.store().integer(rec, e->column - 1));
                break;
            case ColumnType::DateTime: {
                const Object &o = m_def.objects[e->object];
                const QString f = o.edit.kind == EditKind::EditMask ? o.edit.mask : o.format;
                text = f.isEmpty()
                    ? ValueText::formatDateTime(m_data.store().integer(rec, e->column - 1))
                    : RowStore::toDateTime(m_data.store().integer(rec, e->column - 1)).toString(qtDateFormat(f));
                break;
            }
            }
        }
        if (e->combo) {
            // Items carry the stored value as their data, so the value finds its display text. If
            // it is not in the list, a drop-down that can be typed in shows the value itself.
            const int i = e->combo->findData(text);
            e->combo->setCurrentIndex(i);
            if (i < 0 && e->combo->isEditable())
                e->combo->setEditText(text);
        } else {
            // The echo mode goes back to Password before the real text is set, so the text is not
            // put into a field that shows its characters. maskPassword at the end covers it again
            // unless the field has the focus.
            if (e->masked) {
                e->line->setEchoMode(QLineEdit::Password);
                e->masked = false;
            }
            e->line->setText(text);
        }
        e->accepted = text;
        maskPassword(*e, !e->widget->hasFocus());
    }
}

// Outside editing a password with a display format of asterisks shows that format whatever its length, so that
// neither the password nor its length is seen; editing shows the typed characters masked.
void Control::maskPassword(Editor &e, bool mask)
{
    if (!e.line || e.combo)
        return;
    const Object &o = m_def.objects[e.object];
    if (!o.edit.password || !allAsterisks(o.format) || e.masked == mask)
        return;
    e.masked = mask;
    e.line->setEchoMode(mask ? QLineEdit::Normal : QLineEdit::Password);
    // While masked, the line holds only the format and accepted holds the real text, so code that
    // reads the field must look at masked first. An empty password shows no asterisks.
    e.line->setText(mask ? (e.accepted.isEmpty() ? QString() : o.format) : e.accepted);
}

// Returns 1 when the user may go on, with the edit stored, dropped or undone, and -1 when the
// field must keep its text. In the second case dirty stays set, so the next attempt tests the
// value again.
int Control::editorCommit(Editor &e)
{
    if (!e.dirty)
        return 1;
    const long row = m_data.currentRow() > 0 ? m_data.currentRow() : 1;
    quint32 rec;
    if (!m_data.recordOf(row, Buffer::Primary, &rec)) {
        e.dirty = false;
        return 1;
    }
    const Column &col = m_def.columns[e.column - 1];
    QString data;
    if (e.combo) {
        const int i = e.combo->currentIndex();
        // The item's data counts only while the shown text is still the item's own. With an item
        // showing "Open" for the data "1", choosing it gives "1"; text typed over it is taken as
        // typed.
        data = i >= 0 && e.combo->itemText(i) == e.combo->currentText() ? e.combo->itemData(i).toString()
                                                                        : e.combo->currentText();
    } else {
        data = e.masked ? e.accepted : rt::maskedText(e.line);
    }
    const Object &o = m_def.objects[e.object];
    const bool dateMask = o.edit.kind == EditKind::EditMask && e.line && !e.line->inputMask().isEmpty();
    QVariant value;
    bool ok = true;
    if (data.isEmpty() && col.type != ColumnType::Char) {
        value = RowStore::convert(col.type, QVariant(), &value) ? value : QVariant();
    } else if (col.type == ColumnType::DateTime && dateMask) {
        // Read by the mask's own places: a place left blank or a day that does not exist is refused.
        const QDateTime t = QDateTime::fromString(data, qtDateFormat(o.edit.mask));
        ok = t.isValid();
        if (ok)
            value = t;
    } else if (col.type == ColumnType::DateTime) {
        qint64 t = 0;
        ok = ValueText::parseDateTime(data, &t);
        if (ok)
            value = RowStore::toDateTime(t);
    } else {
        ok = RowStore::convert(col.type, data, &value);
    }
    // On while handlers and the message box run, because a focus change they cause would commit
    // this field again. Each way out below has to clear it.
    m_committing = true;
    if (!ok) {
        // Answer 0, or no handler, shows the message and refuses; 2 goes on with the typed text; 3
        // puts the stored values back and lets the user leave; others refuse without a message.
        const long answer = onItemError ? onItemError(row, col.name, data) : 0;
        if (answer != 2) {
            if (answer == 0)
                rt::messageBox(
                    QStringLiteral("提示信息"), QStringLiteral("输入的值“%1”无效！").arg(data), rt::Icon::Exclamation);
            if (answer == 3)
                refreshEditors();
            m_committing = false;
            return answer == 3 ? 1 : -1;
        }
        value = data;
    }
    if (onItemChanged) {
        // Runs before the store is changed, so the handler can still read the old value there.
        // Answer 1 refuses the edit, 2 puts the stored value back and lets the user leave, and
        // others let it be stored.
        const long answer = onItemChanged(row, col.name, data);
        if (answer == 1 || answer == 2) {
            if (answer == 2)
                refreshEditors();
            m_committing = false;
            return answer == 2 ? 1 : -1;
        }
    }
    m_committing = false;
    QVariant typed;
    // An edit that ends at the stored value does not reach storeItem. A text let through by answer
    // 2 above is stored only if it converts to the column's type.
    if (RowStore::convert(col.type, value, &typed) && m_data.store().value(rec, e.column - 1) != typed)
        m_data.storeItem(rec, e.column - 1, typed);
    e.dirty = false;
    viewport()->update();
    return 1;
}

int Control::acceptText()
{
    // Stops at the first field that is refused; fields before it have already been stored.
    for (auto &e : m_editors)
        if (e->dirty && editorCommit(*e) < 0)
            return -1;
    return 1;
}

QString Control::getText() const
{
    // Reads the field as it stands, without committing it. For a masked password the accepted text
    // is returned instead of the asterisks on screen.
    for (const auto &e : m_editors)
        if (e->column == m_currentColumn)
            return e->combo ? e->combo->currentText() : e->masked ? e->accepted : rt::maskedText(e->line);
    return QString();
}

int Control::setText(const QString &text)
{
    for (auto &e : m_editors)
        if (e->column == m_currentColumn) {
            // Setting text from code does not raise textEdited, so neither the limit nor
            // onEditChanged applies here. The text reaches the record at the next commit, which
            // dirty asks for.
            e->accepted = text;
            if (e->combo)
                e->combo->setEditText(text);
            else if (e->masked)
                e->line->setText(text.isEmpty() ? QString() : m_def.objects[e->object].format);
            else
                e->line->setText(text);
            e->dirty = true;
            return 1;
        }
    return -1;
}

int Control::setColumn(int column)
{
    if (column < 1 || column > m_def.columns.size())
        return -1;
    if (acceptText() < 0)
        return -1;
    // The focus moves to the new field only if it is already in this control or one of its
    // children, so a call made while the user works elsewhere does not pull it away.
    m_currentColumn = column;
    for (auto &e : m_editors)
        if (e->column == column && hasFocus())
            e->widget->setFocus();
    for (auto &e : m_editors)
        if (e->column == column && isAncestorOf(QApplication::focusWidget()))
            e->widget->setFocus();
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Print

void Control::renderBand(rt::print::DisplayList &list, Band band, long row, int top) const
{
    // Uses the same layout as paintBand, but stays in the definition's units: top counts from the
    // page's start and no scroll or screen pixel takes part.
    const auto textOf = [&](const Object &o) { return displayText(row, o.name); };
    for (const PlacedObject &placed : layOutBand(m_def, band, textOf)) {
        const Object &o = m_def.objects[placed.index];
        const QRect box = placed.box.translated(0, top);
        switch (o.kind) {
        case ObjectKind::Line:
            list.addLine(rt::print::LineItem { placed.line.translated(0, top), o.penWidth, o.color, Qt::SolidLine });
            continue;
        case ObjectKind::Rectangle:
            list.addRect(rt::print::RectItem { box, o.penWidth, o.color, o.background });
            continue;
        case ObjectKind::Picture: {
            const QImage image = rt::readImageFile(rt::path(o.picture));
            if (!image.isNull())
                list.addPicture(box, image);
            continue;
        }
        default:
            break;
        }
        // White is left out as well, since paper needs no white fill.
        if (o.background != Qt::transparent && o.background != Qt::white)
            list.addRect(rt::print::RectItem { box, 0, Qt::transparent, o.background });
        // Shadow and resize borders become a plain box on paper, and raised or lowered ones are
        // not printed. Borders come before the test for text, so an empty field still prints its
        // box.
        if (o.border == border::Box || o.border == border::Shadow || o.border == border::Resize)
            list.addRect(rt::print::RectItem { box, 0, Qt::black, Qt::transparent });
        else if (o.border == border::Underline)
            list.addLine(QLine(box.left(), box.bottom(), box.right(), box.bottom()));
        if (placed.text.isEmpty())
            continue;
        list.addText(rt::print::TextItem { box, placed.text, placed.font, placed.alignment, o.color });
    }
}

namespace {

rt::print::PrintJob jobOf(const Definition &def, const QString &printer)
{
    rt::print::PrintJob job;
    job.printerName = printer;
    job.paperCode = def.paperSize;
    job.marginLeft = def.marginLeft;
    job.marginRight = def.marginRight;
    job.marginTop = def.marginTop;
    job.marginBottom = def.marginBottom;
    job.landscape = def.orientation == 1;
    job.documentName = def.documentName.isEmpty() ? def.name : def.documentName;
    return job;
}

} // namespace

// Lays all rows out into pages. A pageHeight of 0 or less stands for the printable height of the
// current printer with this definition's paper and margins; other heights are in the definition's
// units.
rt::print::DisplayList Control::render(int pageHeight) const
{
    if (pageHeight <= 0)
        pageHeight = rt::print::printableSizeUnits(jobOf(m_def, printerName())).height();
    rt::print::DisplayList list;
    int top = 0;
    auto header = [&] {
        top = 0;
        if (m_def.headerHeight > 0) {
            renderBand(list, Band::Header, 0, 0);
            top = m_def.headerHeight;
        }
    };
    header();
    // With a page of 1000, a header of 100 and rows of 300, rows start at 100, 400 and 700; the
    // third ends at exactly 1000 and still fits. The fourth would end at 1300 and starts a new
    // page at 100, under a repeated header.
    for (long row = 1; row <= rowCount(); ++row) {
        // A row that does not fit goes to the next page, unless it is the first on its page.
        if (top + m_def.detailHeight > pageHeight && top > m_def.headerHeight) {
            list.newPage();
            header();
        }
        renderBand(list, Band::Detail, row, top);
        top += m_def.detailHeight;
    }
    if (m_def.summaryHeight > 0) {
        // The summary follows the last row directly and moves to a new page, with its header, if
        // it does not fit. It is also printed when there are no rows.
        if (top + m_def.summaryHeight > pageHeight && top > m_def.headerHeight) {
            list.newPage();
            header();
        }
        renderBand(list, Band::Summary, 0, top);
    }
    return list;
}

int Control::print()
{
    // render reads the store, so text in open fields must be stored first; a refused value stops
    // the print.
    if (acceptText() < 0)
        return -1;
    const QString printer = printerName();
    if (printer.trimmed().isEmpty())
        return -1;
    const rt::print::PrintJob job = jobOf(m_def, printer);
    return rt::print::printDocument(render(), job) > 0 ? 1 : -1;
}

} // namespace rt::dw
