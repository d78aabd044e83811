#include "support/pdftext.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// A CJK face draws a radical and the ideograph of the same shape with one glyph, and the PDF's text map names the
// glyph by the lower code point, the radical's: read the ideograph, as the text was written.
QString ideographs(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x2F00 && c.unicode() <= 0x2FDF)
            out += QString(c).normalized(QString::NormalizationForm_KC);
        else if (c.unicode() == 0x2ECB) // the simplified radical of 车, without a decomposition of its own
            out += QChar(0x8F66);
        else
            out += c;
    }
    return out;
}

} // namespace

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
        word.page = int(result.pages.size()) - 1;
        word.text = ideographs(m.captured(7));
        word.box = QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
            QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()));
        result.words.append(word);
    }
    result.ok = true;
    return result;
}

const PdfWord *PdfText::find(const QString &text, int page) const
{
    for (const PdfWord &word : words) {
        if ((page < 0 || word.page == page) && word.text.startsWith(text))
            return &word;
    }
    return nullptr;
}
