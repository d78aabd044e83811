/*
 * Runs pdftotext and turns its output into page sizes and word boxes with one regular expression.
 * A failed run leaves ok false and the reason in error. find then searches the words in the order
 * they were printed.
 */
#include "support/pdftext.h"

#include <QProcess>
#include <QRegularExpression>

PdfText PdfText::read(const QString &pdfPath)
{
    PdfText result;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdfPath, QStringLiteral("-") });
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.error = QStringLiteral("pdftotext failed (poppler-utils installed?): ")
            + QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // One pattern matches both tags: a page fills groups 1 and 2, a word groups 3 to 7, so an
    // empty group 1 means a word.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" )re"
                       R"re(xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            result.pages.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
            continue;
        }
        PdfWord word;
        // A word belongs to the page tag last seen: after the second one pages.size() is 2 and the
        // word gets page 1.
        word.page = int(result.pages.size()) - 1;
        word.text = m.captured(7);
        word.box = QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
            QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()));
        result.words.append(word);
    }
    result.ok = true;
    return result;
}

const PdfWord *PdfText::find(const QString &text, int page) const
{
    // The result points into words, so it holds only while that list is unchanged.
    for (const PdfWord &word : words) {
        if ((page < 0 || word.page == page) && word.text.startsWith(text))
            return &word;
    }
    return nullptr;
}
