// describe() and modify(): properties of the layout and its objects by their path texts.
#include "control.h"

#include "runtime/print/printerprovider.h"

#include <QRegularExpression>
#include <QtGlobal>

namespace rt::dw {

namespace {

// Whole numbers from -32768 to 32767; "32768" fails just as "abc" does. *out is written on success
// only.
bool toInt16(const QString &value, int *out)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        return false;
    *out = v;
    return true;
}

// Takes three spellings each for on and off, in either case. Other text, "2" or an empty value
// included, is refused rather than read as false.
bool toFlag(const QString &value, bool *out)
{
    const QString v = value.toLower();
    if (v == u"1" || v == u"yes" || v == u"true") {
        *out = true;
        return true;
    }
    if (v == u"0" || v == u"no" || v == u"false") {
        *out = false;
        return true;
    }
    return false;
}

QString kindName(ObjectKind kind)
{
    // There is no default label, so a compiler that checks enum switches can point at a kind added
    // later.
    switch (kind) {
    case ObjectKind::Column:
        return QStringLiteral("column");
    case ObjectKind::Text:
        return QStringLiteral("text");
    case ObjectKind::Compute:
        return QStringLiteral("compute");
    case ObjectKind::Line:
        return QStringLiteral("line");
    case ObjectKind::Rectangle:
        return QStringLiteral("rectangle");
    case ObjectKind::Picture:
        return QStringLiteral("bitmap");
    }
    return {};
}

QString bandName(Band band)
{
    switch (band) {
    case Band::Header:
        return QStringLiteral("header");
    case Band::Detail:
        return QStringLiteral("detail");
    case Band::Summary:
        return QStringLiteral("summary");
    case Band::Footer:
        return QStringLiteral("footer");
    }
    return {};
}

// Splits "a.b=1 c.d = 'x y'" into (path, value) pairs; false with the position of the first fault.
bool parseAssignments(const QString &s, QList<QPair<QString, QString>> *out, int *errorAt)
{
    // i is the one cursor through the string: each round of the loop reads a path, the equals sign
    // and a value, and skips blanks between them. For "a.x = 'p q' b.y=1" the rounds append (a.x,
    // p q) and (b.y, 1).
    qsizetype i = 0;
    auto skip = [&] {
        while (i < s.size() && s[i].isSpace())
            ++i;
    };
    skip();
    while (i < s.size()) {
        const qsizetype start = i;
        while (i < s.size() && !s[i].isSpace() && s[i] != u'=')
            ++i;
        const QString path = s.mid(start, i - start);
        skip();
        // Three faults end here: no path ("=5"), the end of the string after a path, and another
        // word where the equals sign belongs. In "a.x b.y=1" the cursor stands on the b after the
        // blank, and the position reported is 1, the start of a.x, as positions count from 1.
        if (path.isEmpty() || i >= s.size() || s[i] != u'=') {
            *errorAt = int(start + 1);
            return false;
        }
        ++i;
        skip();
        QString value;
        if (i < s.size() && (s[i] == u'\'' || s[i] == u'"')) {
            const QChar q = s[i++];
            // A quoted value ends at the next quote of the same kind, with no escape for it; a
            // text holding one kind has to be wrapped in the other. Quoting is also the one way to
            // give blanks or an empty value.
            const qsizetype close = s.indexOf(q, i);
            if (close < 0) {
                *errorAt = int(i);
                // i already stands behind the opening quote, so as a count from 1 it names that
                // quote: in "a='x" the quote has index 2 and the position is 3.
                return false;
            }
            value = s.mid(i, close - i);
            i = close + 1;
        } else {
            // A bare value runs to the next blank, whatever it holds: "a=b=c" gives the value
            // "b=c".
            const qsizetype vs = i;
            while (i < s.size() && !s[i].isSpace())
                ++i;
            value = s.mid(vs, i - vs);
            // Blanks after the equals sign were skipped, so a bare value is empty only when the
            // string ends there.
            if (value.isEmpty()) {
                *errorAt = int(vs + 1);
                return false;
            }
        }
        out->append({ path, value });
        skip();
    }
    // A blank string yields no pair and counts as a fault at position 1; the comma expression sets
    // the position and gives false.
    return !out->isEmpty() || (*errorAt = 1, false);
}

} // namespace

QString Control::printerName() const
{
    return rt::print::resolvePrinter(m_printer);
}

QString Control::property(const QString &path) const
{
    // The lower-case copy serves to compare keys, while object and column names are looked up as
    // they were written.
    const QString p = path.trimmed();
    const QString lower = p.toLower();
    if (lower.startsWith(u"layout.")) {
        const QString key = lower.mid(7);
        if (key == u"printer")
            return printerName();
        if (key == u"print.margin.top")
            return QString::number(m_def.marginTop);
        if (key == u"print.margin.bottom")
            return QString::number(m_def.marginBottom);
        if (key == u"print.margin.left")
            return QString::number(m_def.marginLeft);
        if (key == u"print.margin.right")
            return QString::number(m_def.marginRight);
        if (key == u"print.paper.size")
            return QString::number(m_def.paperSize);
        if (key == u"print.orientation")
            return QString::number(m_def.orientation);
        if (key == u"print.documentname")
            return m_def.documentName;
        if (key == u"readonly")
            return m_readOnly ? QStringLiteral("yes") : QStringLiteral("no");
        if (key == u"column.count")
            return QString::number(m_def.columns.size());
        if (key == u"table.updatetable")
            return m_def.update.table.isEmpty() ? QStringLiteral("?") : m_def.update.table;
        if (key == u"header.height")
            return QString::number(m_def.headerHeight);
        if (key == u"detail.height")
            return QString::number(m_def.detailHeight);
        if (key == u"name")
            return m_def.name;
        return QStringLiteral("!");
    }
    // The first dot splits name from key, so "a.edit.limit" asks object a for "edit.limit". A path
    // with no dot, or with nothing before it, has no object to ask.
    const qsizetype dot = p.indexOf(u'.');
    if (dot <= 0)
        return QStringLiteral("!");
    const Object *obj = object(p.left(dot));
    const QString key = lower.mid(dot + 1);
    if (!obj) {
        // A column without a display object still answers for its own properties.
        const int c = m_def.columnIndex(p.left(dot));
        if (c < 0)
            return QStringLiteral("!");
        if (key == u"type")
            return QStringLiteral("column");
        if (key == u"name")
            return m_def.columns[c].name;
        // columnIndex() counts from 0, scripts count columns from 1.
        if (key == u"id")
            return QString::number(c + 1);
        return QStringLiteral("!");
    }
    if (key == u"type")
        return kindName(obj->kind);
    if (key == u"name")
        return obj->name;
    if (key == u"band")
        return bandName(obj->band);
    if (key == u"x")
        return QString::number(obj->x);
    if (key == u"y")
        return QString::number(obj->y);
    if (key == u"width")
        return QString::number(obj->width);
    if (key == u"height")
        return QString::number(obj->height);
    if (key == u"border")
        return QString::number(obj->border);
    if (key == u"visible")
        return obj->visible ? QStringLiteral("1") : QStringLiteral("0");
    if (key == u"tag")
        return obj->tag.isEmpty() ? QStringLiteral("?") : obj->tag;
    if (key == u"text")
        return obj->kind == ObjectKind::Text ? obj->text : QStringLiteral("!");
    // Keys bound to one kind of object carry the kind in their condition; for other kinds they
    // fall through to the "!" at the end, as an unknown key does.
    if (key == u"tabsequence" && obj->kind == ObjectKind::Column)
        return QString::number(obj->tabOrder);
    if (key == u"format")
        return obj->format.isEmpty() ? QStringLiteral("?") : obj->format;
    if (key == u"id" && obj->kind == ObjectKind::Column)
        return QString::number(m_def.columnIndex(obj->column) + 1);
    if (key == u"edit.limit" && obj->kind == ObjectKind::Column)
        return QString::number(obj->edit.limit);
    if (key == u"font.face")
        return obj->fontFace;
    if (key == u"expression" && obj->kind == ObjectKind::Compute)
        return obj->expression;
    return QStringLiteral("!");
}

QString Control::describe(const QString &properties) const
{
    QStringList answers;
    // Each path is answered by itself, in the order asked and one per line, so a path answered
    // with "!" does not stop the ones after it. A blank string gives an empty answer.
    for (const QString &path : properties.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        answers << property(path);
    return answers.join(u'\n');
}

// Writes into the definition passed in, never into m_def, so modify() can drop the work when a
// later assignment fails. Each return of false leaves a text in *error.
bool Control::applyProperty(Definition &def, const QString &path, const QString &value, QString *error) const
{
    const QString lower = path.toLower();
    int n = 0;
    if (lower.startsWith(u"layout.")) {
        const QString key = lower.mid(7);
        // The integer settings of the page meet in one pointer so that they share the check and
        // the error text below.
        int *target = nullptr;
        if (key == u"print.margin.top")
            target = &def.marginTop;
        else if (key == u"print.margin.bottom")
            target = &def.marginBottom;
        else if (key == u"print.margin.left")
            target = &def.marginLeft;
        else if (key == u"print.margin.right")
            target = &def.marginRight;
        else if (key == u"print.paper.size")
            target = &def.paperSize;
        else if (key == u"print.orientation")
            target = &def.orientation;
        if (target) {
            // Margins may be any 16-bit number, negative ones included; the paper size must not be
            // negative and the orientation must be 0, 1 or 2.
            if (!toInt16(value, &n) || (target == &def.paperSize && n < 0)
                || (target == &def.orientation && (n < 0 || n > 2))) {
                *error = QStringLiteral("属性 %1 的值 %2 无效").arg(path, value);
                return false;
            }
            *target = n;
            return true;
        }
        if (key == u"print.documentname") {
            def.documentName = value;
            return true;
        }
        *error = QStringLiteral("不能修改属性 %1").arg(path);
        return false;
    }
    const qsizetype dot = path.indexOf(u'.');
    const int index = dot > 0 ? def.objectIndex(path.left(dot)) : -1;
    // Only display objects can be changed: a column without one, which property() still answers
    // for, ends here.
    if (index < 0) {
        *error = QStringLiteral("没有对象 %1").arg(path.left(dot > 0 ? dot : path.size()));
        return false;
    }
    Object &obj = def.objects[index];
    const QString key = lower.mid(dot + 1);
    // Parses into n first and stores it after the range check, so a refused value such as border=7
    // leaves the old number in place.
    auto intProperty = [&](int *target, int low, int high) {
        if (!toInt16(value, &n) || n < low || n > high) {
            *error = QStringLiteral("属性 %1 的值 %2 无效").arg(path, value);
            return false;
        }
        *target = n;
        return true;
    };
    if (key == u"border")
        return intProperty(&obj.border, 0, 6);
    if (key == u"x")
        return intProperty(&obj.x, -32768, 32767);
    if (key == u"y")
        return intProperty(&obj.y, -32768, 32767);
    // Positions may be negative, sizes may not.
    if (key == u"width")
        return intProperty(&obj.width, 0, 32767);
    if (key == u"height")
        return intProperty(&obj.height, 0, 32767);
    // On an object of another kind the condition fails and the assignment ends in the "cannot
    // change" error at the bottom.
    if (key == u"tabsequence" && obj.kind == ObjectKind::Column)
        return intProperty(&obj.tabOrder, 0, 32767);
    if (key == u"edit.limit" && obj.kind == ObjectKind::Column)
        return intProperty(&obj.edit.limit, 0, 32767);
    if (key == u"visible") {
        bool on = false;
        if (!toFlag(value, &on)) {
            *error = QStringLiteral("属性 %1 的值 %2 无效").arg(path, value);
            return false;
        }
        obj.visible = on;
        return true;
    }
    if (key == u"tag") {
        obj.tag = value;
        return true;
    }
    if (key == u"text" && obj.kind == ObjectKind::Text) {
        obj.text = value;
        return true;
    }
    if (key == u"format") {
        obj.format = value;
        return true;
    }
    *error = QStringLiteral("不能修改属性 %1").arg(path);
    return false;
}

// Puts into one text what modify() compares to learn whether the fields must be made again. A
// property that shapes a field has to appear here, or changing it through modify() leaves the old
// fields standing.
QString Control::editorSignature() const
{
    QString sig;
    for (const Object &o : m_def.objects)
        if (o.kind == ObjectKind::Column)
            sig += QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9;")
                       .arg(o.name)
                       .arg(o.tabOrder)
                       .arg(o.visible)
                       .arg(o.x)
                       .arg(o.y)
                       .arg(o.width)
                       .arg(o.height)
                       .arg(int(o.edit.kind))
                       .arg(o.edit.limit);
    return sig;
}

int Control::setTabOrder(const QString &column, int tab)
{
    return setTabOrder(columnNumber(column), tab);
}

int Control::setTabOrder(int column, int tab)
{
    if (column < 1 || column > m_def.columns.size() || tab < 0 || tab > 32767)
        return -1;
    int previous = -1;
    // Several objects may show the same column. All of them get the new order, and the first one's
    // old order is returned: with objects at 10 and 20, setting 30 returns 10.
    for (Object &o : m_def.objects)
        if (o.kind == ObjectKind::Column
            && o.column.compare(m_def.columns[column - 1].name, Qt::CaseInsensitive) == 0) {
            previous = previous < 0 ? o.tabOrder : previous;
            o.tabOrder = tab;
        }
    // Still negative means that the column exists but no object shows it.
    if (previous < 0)
        return -1;
    if (previous != tab) {
        // Typed text has to reach its item before the fields are replaced, or it would go with
        // them.
        acceptText();
        rebuildEditors();
    }
    return previous;
}

QString Control::modify(const QString &assignments)
{
    QList<QPair<QString, QString>> pairs;
    int errorAt = 0;
    if (!parseAssignments(assignments, &pairs, &errorAt))
        return QStringLiteral("第 %1 个字符处语法错误").arg(errorAt);
    // Work on a copy: a string with one bad assignment changes nothing at all.
    Definition def = m_def;
    // Printer and read-only flag live outside the definition, so they need working copies of their
    // own to be dropped together with it on an error.
    QString printer = m_printer;
    bool readOnly = m_readOnly;
    bool layoutChanged = false;
    // Assignments apply from left to right on the same copy, so "a.x=1 a.x=2" ends with 2.
    for (const auto &[path, value] : pairs) {
        const QString lower = path.toLower();
        if (lower == u"layout.printer") {
            printer = value;
            continue;
        }
        if (lower == u"layout.readonly") {
            if (!toFlag(value, &readOnly))
                return QStringLiteral("属性 %1 的值 %2 无效").arg(path, value);
            continue;
        }
        QString error;
        if (!applyProperty(def, path, value, &error))
            return error;
        // Set for changes to the definition alone; the two settings handled above skip it.
        layoutChanged = true;
    }
    // editorSignature() reads m_def, so the old text must be taken before the new definition moves
    // in. The error returns all lie above this line; from here on the changes take effect.
    const QString before = editorSignature();
    const bool wasReadOnly = m_readOnly;
    m_def = std::move(def);
    m_printer = printer;
    m_readOnly = readOnly;
    // A border or a tag changes the drawing only; the fields are made again only when they change, so that
    // what is being typed stays where it is.
    if ((layoutChanged && editorSignature() != before) || wasReadOnly != m_readOnly) {
        acceptText();
        rebuildEditors();
    }
    viewport()->update();
    return QString();
}

} // namespace rt::dw
