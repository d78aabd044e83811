#include "windows/users/d_xtgl_yhxx_columns.h"

using namespace rt::dw;

QList<Column> d_xtgl_yhxx_columns()
{
    const QList<Code> types
        = { { QStringLiteral("管理员"), QStringLiteral("1") }, { QStringLiteral("开票员"), QStringLiteral("2") } };
    const QList<Code> enter
        = { { QStringLiteral("代替"), QStringLiteral("1") }, { QStringLiteral("不代替"), QStringLiteral("0") } };
    return {
        { QStringLiteral("yh_id"), ColumnType::Char, 20, QStringLiteral("YH_ID"), {}, {} },
        { QStringLiteral("yh_mc"), ColumnType::Char, 40, QStringLiteral("YH_MC"), {}, {} },
        { QStringLiteral("yh_kl"), ColumnType::Char, 20, QStringLiteral("YH_KL"), {}, {} },
        { QStringLiteral("yh_lx"), ColumnType::Char, 1, QStringLiteral("YH_LX"), types, {} },
        { QStringLiteral("isenter"), ColumnType::Char, 1, QStringLiteral("ISENTER"), enter, {} },
        { QStringLiteral("fpsyzs"), ColumnType::Number, 0, QStringLiteral("FPSYZS"), {}, {} },
        { QStringLiteral("bssyts"), ColumnType::Number, 0, QStringLiteral("BSSYTS"), {}, {} },
    };
}

UpdateProperties d_xtgl_yhxx_update()
{
    return { QStringLiteral("QTYHXX"), { QStringLiteral("yh_id") }, {} };
}
