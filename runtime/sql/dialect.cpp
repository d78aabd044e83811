/*
 * Picks the back-end from a DBMS name and holds what the dialects share: turning host values into
 * bindable ones, reading date-time text and building LIKE patterns. Date-times leave through
 * toDb() as canonical text, while the base fromDb() passes values on as read, so a text column
 * stays text until its receiver converts it.
 */
#include "runtime/sql/dialect.h"

#include "runtime/sql/postgresdialect.h"
#include "runtime/sql/sqlitedialect.h"

#include <QMetaType>
#include <QRegularExpression>

namespace rt {

std::unique_ptr<Dialect> Dialect::forDbms(const QString &dbms)
{
    const QString name = dbms.trimmed();
    if (name.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return std::make_unique<SqliteDialect>();
    if (name.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        return std::make_unique<PostgresDialect>();
    return nullptr;
}

QString Dialect::dateTimeFormat()
{
    return QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
}

QString Dialect::dateTimeText(const QDateTime &t)
{
    if (!t.isValid())
        return QString();
    return t.toString(dateTimeFormat());
}

QDateTime Dialect::dateTimeFromText(const QString &text)
{
    QString s = text.trimmed();
    // Index 10 is the character right after "yyyy-MM-dd".
    if (s.size() > 10 && s.at(10) == QLatin1Char('T'))
        s[10] = QLatin1Char(' ');
    for (const char *format : { "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd" }) {
        const QDateTime t = QDateTime::fromString(s, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    // Fewer or more than three digits of fraction, as some back-ends print them.
    static const QRegularExpression fraction(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\.(\\d{1,9})$"));
    const auto m = fraction.match(s);
    if (m.hasMatch()) {
        // Pads and cuts to three digits without rounding: "5" becomes "500", "123456" becomes
        // "123".
        const QString ms = (m.captured(2) + QStringLiteral("00")).left(3);
        return QDateTime::fromString(m.captured(1) + QLatin1Char('.') + ms, dateTimeFormat());
    }
    return QDateTime();
}

QVariant Dialect::toDb(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        return t.isValid() ? QVariant(dateTimeText(t)) : QVariant(QMetaType::fromType<QString>());
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        // A date without a time is bound as the start of its day, normally 00:00:00.000.
        return d.isValid() ? QVariant(dateTimeText(d.startOfDay())) : QVariant(QMetaType::fromType<QString>());
    }
    case QMetaType::QString:
        if (value.toString().isNull())
            return QVariant(QMetaType::fromType<QString>());
        return value;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    // An empty variant has no type to bind, so it goes out as a NULL of type text.
    case QMetaType::UnknownType:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return value;
    }
}

QVariant Dialect::fromDb(const QVariant &value) const
{
    return value;
}

QString Dialect::escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is escaped too, because it is the escape character itself: 50%_a becomes
        // 50\%\_a.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString Dialect::likeWildcards(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Only the backslash is doubled: a\b% becomes a\\b%, and its % still matches any text.
        if (c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString Dialect::likeCondition(const QString &column)
{
    // The column name goes into the SQL as it stands and cannot be bound; the assertion runs only
    // in builds that have assertions on.
    Q_ASSERT(isIdentifier(column));
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

bool Dialect::isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

bool Dialect::isConnectionLost(const QSqlDatabase &) const
{
    return false;
}

} // namespace rt
