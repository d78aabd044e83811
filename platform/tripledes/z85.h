#pragma once

#include <QByteArray>
#include <optional>

// Z85 (ZeroMQ's base 85): four bytes make five printable characters, with no blank, quote or backslash,
// so an enciphered password needs no quoting in SQL or in an ini file.
namespace tripledes::z85 {

QByteArray encode(const QByteArray &bytes); // bytes.size() a multiple of 4
std::optional<QByteArray> decode(const QByteArray &text); // nothing for a foreign character or length

} // namespace tripledes::z85
