#include "f_numtocap.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

const QString ls_numlist = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString ls_rmblist = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟万");
constexpr std::uint64_t maxFen = 999999999999999; // 9999999999999.99 yuan
constexpr int maxYuanDigits = 13;

// The magnitude in whole fen, rounded half away from zero on the amount's shortest round-trip decimal
// text, so 0.29 stays 29 fen and 2.675 becomes 268; nothing when it exceeds the bound.
std::optional<std::uint64_t> roundedFen(double amount)
{
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(amount), std::chars_format::fixed);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole.size() > maxYuanDigits)
        return std::nullopt;
    std::uint64_t fen = 0;
    for (char c : whole)
        fen = fen * 10 + static_cast<std::uint64_t>(c - '0');
    for (std::size_t i = 0; i < 2; ++i)
        fen = fen * 10 + (i < fraction.size() ? static_cast<std::uint64_t>(fraction[i] - '0') : 0);
    if (fraction.size() > 2 && fraction[2] >= '5')
        ++fen;
    if (fen > maxFen)
        return std::nullopt;
    return fen;
}

QString numeral(int digit)
{
    return ls_numlist.mid(digit, 1);
}

QString unit(int k)
{
    return ls_rmblist.mid(k, 1);
}

void chopZeros(QString &ls_hz)
{
    while (ls_hz.endsWith(u'零'))
        ls_hz.chop(1);
}

QString capitals(const QString &ls_numstr)
{
    const QString yi = QStringLiteral("亿");
    QString ls_hz = QStringLiteral("");
    const int n = int(ls_numstr.size());
    for (int i = 0; i < n; ++i) {
        const int d = ls_numstr[i].digitValue();
        const QString u = unit(n - 1 - i);
        if (d != 0) {
            ls_hz += numeral(d) + u;
            continue;
        }
        chopZeros(ls_hz);
        if (u == yi || u == u"元" || (u == u"万" && !ls_hz.endsWith(yi)))
            ls_hz += u;
        else if (!ls_hz.endsWith(yi))
            ls_hz += u'零';
    }
    chopZeros(ls_hz);
    if (ls_hz.endsWith(u'元'))
        ls_hz += u'整';
    return ls_hz;
}

} // namespace

QString f_numtocap(double adb_amout)
{
    if (!std::isfinite(adb_amout))
        return QStringLiteral("infinite");
    const std::optional<std::uint64_t> fen = roundedFen(adb_amout);
    if (fen && *fen == 0)
        return QStringLiteral("零元整");
    if (!fen)
        return QStringLiteral("infinite");
    const QString ls_hz = capitals(QString::number(*fen));
    return std::signbit(adb_amout) ? QStringLiteral("负数：") + ls_hz : ls_hz;
}
