#include "runtime/files/profilefile.h"

#include "runtime/files/path.h"
#include "runtime/files/regularfile.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number.h"

#include <QFileInfo>

#include <optional>
#include <vector>

#include <sys/stat.h>

namespace rt {

namespace {

// One line of the file as bytes: its content and its line end ("\r\n", "\n" or nothing on the last line).
struct Line
{
    QByteArray content;
    QByteArray end;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimmed(const QByteArray &b)
{
    qsizetype from = 0, to = b.size();
    while (from < to && isBlank(b.at(from)))
        ++from;
    while (to > from && isBlank(b.at(to - 1)))
        --to;
    return b.mid(from, to - from);
}

// A UTF-8 byte-order mark, which Windows passes over before the first line.
const QByteArray utf8Mark("\xEF\xBB\xBF");

qsizetype markLength(const QByteArray &data)
{
    return data.startsWith(utf8Mark) ? utf8Mark.size() : 0;
}

// The lines after a leading byte-order mark; the mark itself stays out of every line.
std::vector<Line> splitLines(const QByteArray &data)
{
    std::vector<Line> lines;
    qsizetype start = markLength(data);
    while (start < data.size()) {
        const qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            lines.push_back({ data.mid(start), QByteArray() });
            break;
        }
        qsizetype contentEnd = nl;
        if (contentEnd > start && data.at(contentEnd - 1) == '\r')
            --contentEnd;
        lines.push_back({ data.mid(start, contentEnd - start), data.mid(contentEnd, nl + 1 - contentEnd) });
        start = nl + 1;
    }
    return lines;
}

// What a line holds up to a stray NUL byte: the rest of that line is lost, not the lines around it.
QByteArray visible(const QByteArray &content)
{
    const qsizetype nul = content.indexOf('\0');
    return nul < 0 ? content : content.left(nul);
}

// The section named by a "[name]" line, or nothing for other lines.
std::optional<QString> sectionName(const QByteArray &content)
{
    const QByteArray t = trimmed(visible(content));
    if (!t.startsWith('['))
        return std::nullopt;
    // The closing bracket on a character boundary: 0x5D is also the second byte of many GBK characters.
    qsizetype close = 1;
    while (close < t.size() && t.at(close) != ']') {
        const auto byte = static_cast<unsigned char>(t.at(close));
        close += byte >= 0x81 && byte <= 0xFE && close + 1 < t.size() ? 2 : 1;
    }
    close = qMin(close, t.size());
    return gbk::decode(trimmed(t.mid(1, close - 1)));
}

// Position of '=' in a key line, -1 for comments and lines without one.
qsizetype equalsAt(const QByteArray &content)
{
    const QByteArray t = trimmed(visible(content));
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('['))
        return -1;
    return visible(content).indexOf('=');
}

bool sameName(const QByteArray &bytes, const QString &name)
{
    return gbk::decode(trimmed(bytes)).compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

// A profile file is a page of settings; anything far bigger is no profile file.
constexpr qint64 maxProfileBytes = 1024 * 1024;

// Reads the whole file; nothing when it is missing, unreadable, no regular file or too big. Stray bytes are the
// lines' business.
std::optional<QByteArray> readText(const QString &file)
{
    QByteArray data;
    if (readRegularFile(path(file), maxProfileBytes, data) != FileRead::Done)
        return std::nullopt;
    return data;
}

struct Found
{
    int sectionLine = -1; // index of the "[section]" line
    int lastLine = -1; // last key or other non-blank line of that section
    int keyLine = -1;
};

Found find(const std::vector<Line> &lines, const QString &section, const QString &key)
{
    Found f;
    bool inSection = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        const QByteArray &content = lines[i].content;
        if (const auto name = sectionName(content)) {
            if (inSection)
                break; // only the first section of that name counts
            if (name->compare(section.trimmed(), Qt::CaseInsensitive) == 0) {
                inSection = true;
                f.sectionLine = f.lastLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!trimmed(visible(content)).isEmpty())
            f.lastLine = i;
        const qsizetype eq = equalsAt(content);
        if (eq >= 0 && f.keyLine < 0 && sameName(content.left(eq), key))
            f.keyLine = i;
    }
    return f;
}

QByteArray valueOf(const QByteArray &content)
{
    const QByteArray line = visible(content);
    QByteArray v = trimmed(line.mid(line.indexOf('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

QString ProfileFile::profileString(
    const QString &file, const QString &section, const QString &key, const QString &defaultValue)
{
    const auto data = readText(file);
    if (!data)
        return defaultValue;
    return valueIn(*data, section, key, defaultValue);
}

QString ProfileFile::valueIn(
    const QByteArray &contents, const QString &section, const QString &key, const QString &defaultValue)
{
    const std::vector<Line> lines = splitLines(contents);
    const Found f = find(lines, section, key);
    if (f.keyLine < 0)
        return defaultValue;
    QString value = gbk::decode(valueOf(lines[f.keyLine].content));
    if (value.isNull())
        value = QString::fromLatin1("");
    return value;
}

int ProfileFile::profileInt(const QString &file, const QString &section, const QString &key, int defaultValue)
{
    const QString text = profileString(file, section, key, QString());
    if (text.isNull())
        return defaultValue;
    // A value that is no 16-bit integer is refused, as a missing one is.
    const auto v = num::toInteger(text);
    return v ? int(*v) : defaultValue;
}

bool ProfileFile::setValueIn(QByteArray &contents, const QString &section, const QString &key, const QString &value)
{
    const auto badName = [](const QString &s, QLatin1String forbidden) {
        if (s.trimmed().isEmpty())
            return true;
        for (const QChar c : s) {
            if (c == u'\r' || c == u'\n' || c == u'\0' || QString(forbidden).contains(c))
                return true;
        }
        return false;
    };
    // A line break or a character GBK cannot hold would not read back as written.
    if (value.isNull() || badName(section, QLatin1String("]")) || badName(key, QLatin1String("="))
        || value.contains(u'\r') || value.contains(u'\n') || value.contains(u'\0') || !gbk::canEncode(value)
        || !gbk::canEncode(section) || !gbk::canEncode(key))
        return false;

    const QByteArray &data = contents;
    std::vector<Line> lines = splitLines(data);
    const qsizetype mark = markLength(data);
    const QByteArray eol = data.contains("\r\n") || data.size() == mark ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray encodedValue = gbk::encode(value);
    const Found f = find(lines, section, key);
    if (f.keyLine >= 0) {
        // Keep the key as written and the blanks after '='; replace only the value.
        QByteArray &content = lines[f.keyLine].content;
        qsizetype at = content.indexOf('=') + 1;
        while (at < content.size() && isBlank(content.at(at)))
            ++at;
        content = content.left(at) + encodedValue;
    } else {
        const Line added { gbk::encode(key) + '=' + encodedValue, eol };
        if (f.sectionLine >= 0) {
            Line &before = lines[f.lastLine];
            if (before.end.isEmpty())
                before.end = eol;
            lines.insert(lines.begin() + f.lastLine + 1, added);
        } else {
            if (!lines.empty() && lines.back().end.isEmpty())
                lines.back().end = eol;
            lines.push_back({ '[' + gbk::encode(section) + ']', eol });
            lines.push_back(added);
        }
    }

    QByteArray out;
    out.reserve(data.size() + encodedValue.size() + 64);
    out += data.left(mark);
    for (const Line &line : lines)
        out += line.content + line.end;
    contents = out;
    return true;
}

int ProfileFile::setProfileString(const QString &file, const QString &section, const QString &key, const QString &value)
{
    const QString native = path(file);
    QByteArray data;
    if (QFileInfo::exists(native) || QFileInfo(native).isSymLink()) {
        const auto read = readText(file);
        if (!read)
            return -1; // never rewrite what could not be read whole
        data = *read;
    }
    if (!setValueIn(data, section, key, value))
        return -1;
    // The file may hold database passwords: a new file is for its owner only, an old one keeps its mode.
    return replaceFile(native, data, S_IRUSR | S_IWUSR) ? 1 : -1;
}

} // namespace rt
