#pragma once

#include <QByteArray>
#include <QString>

// Texts count GBK bytes wherever a length, limit or position is meant.
namespace rt::gbk {

// encode(), decode(), isGbk() and canEncode() share one table of two-byte codes, each of which reads as a
// character that writes back as the same code: what isGbk() takes decodes to a text that canEncode() takes and
// encodes to the same bytes, and what canEncode() takes encodes to bytes that decode to the same text.
QByteArray encode(const QString &text); // characters GBK cannot hold become '?'
QString decode(const QByteArray &bytes); // bytes outside the table read as U+FFFD
bool isValid(const QByteArray &bytes); // true when the bytes are well-formed GBK/GB18030 text
bool isGbk(const QByteArray &bytes); // ASCII without NUL and codes of the table, nothing else
bool canEncode(const QString &text); // true when every character has a GBK form
// Non-ASCII bytes, all of them well-formed UTF-8: text an editor re-saved as UTF-8. Chinese GBK text almost never
// is (a GBK pair passes only with a lead of C2-DF and a trail of 80-BF, or in rarer three-byte runs).
bool isUtf8(const QByteArray &bytes);

int length(const QString &text); // bytes; a null text is 0
QString left(const QString &text, int bytes); // never splits a double-byte character
QString right(const QString &text, int bytes);
QString mid(const QString &text, int start, int bytes = -1); // start counts from 1, as the system's texts do
int pos(const QString &text, const QString &find, int start = 1); // byte position from 1, 0 when absent

QString trim(const QString &text); // leading and trailing blanks (code 32) only
QString leftTrim(const QString &text);
QString rightTrim(const QString &text);
QString space(int bytes);

} // namespace rt::gbk
