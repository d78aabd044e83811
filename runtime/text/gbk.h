#pragma once

#include <QByteArray>
#include <QString>

// Texts count GBK bytes wherever a length, limit or position is meant.
namespace rt::gbk {

QByteArray encode(const QString &text);           // characters GBK cannot hold become '?'
QString decode(const QByteArray &bytes);          // GB18030 superset, so any GBK text reads back
bool isValid(const QByteArray &bytes);            // true when the bytes are well-formed GBK/GB18030 text
bool isGbk(const QByteArray &bytes);              // well-formed GBK alone: one- and two-byte characters, no NUL
bool canEncode(const QString &text);              // true when every character has a GBK form

int length(const QString &text);                  // bytes; a null text is 0
QString left(const QString &text, int bytes);     // never splits a double-byte character
QString right(const QString &text, int bytes);
QString mid(const QString &text, int start, int bytes = -1); // start counts from 1, as the system's texts do
int pos(const QString &text, const QString &find, int start = 1); // byte position from 1, 0 when absent

QString trim(const QString &text);                // leading and trailing blanks (code 32) only
QString leftTrim(const QString &text);
QString rightTrim(const QString &text);
QString space(int bytes);

} // namespace rt::gbk
