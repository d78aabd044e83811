/*
 * Builds a positional statement in two passes. Each defined argument is first converted to its
 * declared type, then a single scan copies the SQL, writing a '?' for each :name outside quotes
 * and appending the matching value to `bound`, so both stay in the same order. A failed conversion
 * leaves `bound` untouched; an unknown name leaves it partly filled.
 */
#include "statementtext.h"

#include "rowstore.h"

namespace rt::dw::StatementText {

QString bind(const Definition &def, const QVariantList &arguments, QVariantList *bound, QString *error)
{
    QVariantList typed;
    for (int i = 0; i < def.arguments.size(); ++i) {
        QVariant v;
        // An argument not supplied is converted from an invalid QVariant; surplus ones are
        // ignored.
        const QVariant given = i < arguments.size() ? arguments[i] : QVariant();
        if (!RowStore::convert(def.arguments[i].type, given, &v)) {
            *error = QStringLiteral("检索参数 %1 的值类型不对").arg(def.arguments[i].name);
            return QString();
        }
        typed << v;
    }
    const QString &sql = def.sql;
    QString out;
    out.reserve(sql.size());
    bound->clear();
    // Null while outside quotes. A doubled quote closes and reopens at once, so 'it''s :x' stays
    // literal to its end.
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            continue;
        }
        if (c == u':' && i + 1 < sql.size() && sql[i + 1] == u':') { // a PostgreSQL cast
            out += QLatin1String("::");
            ++i;
            continue;
        }
        if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            int index = -1;
            for (int a = 0; a < def.arguments.size(); ++a)
                if (def.arguments[a].name.compare(name, Qt::CaseInsensitive) == 0)
                    index = a;
            if (index < 0) {
                *error = QStringLiteral("检索语句引用了未定义的参数 %1").arg(name);
                return QString();
            }
            // A name used twice gets two placeholders and two values: "a = :x or b = :x" becomes
            // "a = ? or b = ?".
            out += u'?';
            bound->append(typed[index]);
            // The loop's ++i then lands just behind the name.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace rt::dw::StatementText
