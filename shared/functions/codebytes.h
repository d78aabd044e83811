#pragma once

#include <QByteArray>
#include <QString>

// Byte classes of the code fields. Every byte from 0x80 up lies outside all of them, so a walk from the
// first byte stops at the lead byte of a double-byte character and never looks inside it.
namespace funcs::codebytes {

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

inline bool isSmall(char c)
{
    return c >= 'a' && c <= 'z';
}

inline bool isLetterOrDigit(char c)
{
    return isDigit(c) || isCapital(c) || isSmall(c);
}

inline bool opensDoubleByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

// The extractors return only ASCII bytes, never null.
inline QString ascii(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QStringLiteral("") : QString::fromLatin1(bytes);
}

} // namespace funcs::codebytes
