/*
 * Converts between binary data and Z85 text, four bytes to five characters, most significant
 * first. Both directions treat each group as one 32-bit number written in base 85, and decode()
 * looks characters up in a table inverted once from the alphabet.
 */
#include "platform/tripledes/z85.h"

#include <array>

namespace tripledes::z85 {

namespace {

constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
static_assert(sizeof(alphabet) - 1 == 85);

std::array<qint8, 128> reverseTable()
{
    std::array<qint8, 128> t {};
    t.fill(-1);
    for (int i = 0; i < 85; ++i)
        t[static_cast<unsigned char>(alphabet[i])] = static_cast<qint8>(i);
    return t;
}

} // namespace

QByteArray encode(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() / 4 * 5);
    // One to three bytes left over at the end are dropped without notice, hence the
    // multiple-of-four precondition.
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | static_cast<unsigned char>(bytes[i + k]);
        char group[5];
        // Digits come out lowest first, so the group fills from the back: 86 gives "00011".
        for (int k = 4; k >= 0; --k) {
            group[k] = alphabet[v % 85];
            v /= 85;
        }
        out.append(group, 5);
    }
    return out;
}

std::optional<QByteArray> decode(const QByteArray &text)
{
    static const std::array<qint8, 128> table = reverseTable();
    if (text.size() % 5 != 0)
        return std::nullopt;
    QByteArray out;
    out.reserve(text.size() / 5 * 4);
    for (qsizetype i = 0; i < text.size(); i += 5) {
        quint64 v = 0;
        for (int k = 0; k < 5; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            // The range test must precede the lookup, as the table has 128 entries.
            if (c >= 128 || table[c] < 0)
                return std::nullopt;
            v = v * 85 + static_cast<quint64>(table[c]);
        }
        // Five digits reach 4,437,053,124, beyond 32 bits, which is why v is 64 bits wide.
        if (v > 0xFFFFFFFFull)
            return std::nullopt;
        for (int k = 3; k >= 0; --k)
            out.append(static_cast<char>((v >> (8 * k)) & 0xFF));
    }
    return out;
}

} // namespace tripledes::z85
