#include "shared/objects/d_status_bar.h"

#include "runtime/dw/definition.h"

using namespace rt::dw;

rt::dw::Definition d_status_bar()
{
    Definition d;
    d.name = QStringLiteral("d_status_bar");
    d.style = Style::FreeForm;
    // The row is as high as a field that shows a nine-point CJK line whole within its border, and as high as
    // the strip of the status bar that shows.
    d.detailHeight = 80;
    const struct
    {
        const char *column, *label, *picture, *pictureName;
        int x, width, px, py, lx, ly, lw;
    } fields[] = {
        { "department", "部门信息", "p_1", ".\\image\\home.bmp", 0, 946, 14, 0, 37, 976, 398 },
        { "user", "操作员信息", "p_2", ".\\image\\man.bmp", 969, 635, 978, 4, 37, 1124, 398 },
        { "sysdate", "系统当前日期", "p_3", ".\\image\\sun.bmp", 1627, 1143, 1641, 4, 37, 1272, 398 },
        { "systime", "系统当前时间", "p_4", ".\\image\\time.bmp", 2793, 507, 2807, 4, 23, 1420, 411 },
        { "other", "其它信息", "p_5", ".\\image\\desk.bmp", 3323, 1632, 3337, 4, 37, 1568, 398 },
    };
    for (const auto &f : fields)
        d.columns.append(charColumn(QString::fromLatin1(f.column), 100));
    // The pictures come first, so that each field's text is drawn over the empty part of its picture.
    for (const auto &f : fields) {
        // Its place in the field, which grew by 16 about its text's middle.
        d.objects.append(pictureObject(
            QString::fromLatin1(f.picture), QString::fromLatin1(f.pictureName), Band::Detail, f.px, f.py + 8, 69, 56));
    }
    for (const auto &f : fields) {
        const QString column = QString::fromLatin1(f.column);
        Object field = columnObject(column, Band::Detail, f.x, 4, f.width, 76);
        field.border = border::Lowered;
        d.objects.append(field);

        // The labels stand far below the row: a status bar as high as its row never shows them.
        d.objects.append(
            textObject(column + QStringLiteral("_t"), QString::fromUtf8(f.label), Band::Detail, f.lx, f.ly, f.lw, 56));
    }
    return d;
}

void register_d_status_bar()
{
    registerDefinition(d_status_bar());
}
