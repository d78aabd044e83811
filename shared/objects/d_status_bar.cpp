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
    for (const auto &f : fields) {
        Column c;
        c.name = QString::fromLatin1(f.column);
        c.type = ColumnType::Char;
        c.width = 100;
        d.columns.append(c);
    }
    // The pictures come first, so that each field's text is drawn over the empty part of its picture.
    for (const auto &f : fields) {
        Object picture;
        picture.name = QString::fromLatin1(f.picture);
        picture.kind = ObjectKind::Picture;
        picture.picture = QString::fromLatin1(f.pictureName);
        picture.x = f.px;
        picture.y = f.py + 8;   // its place in the field, which grew by 16 about its text's middle
        picture.width = 69;
        picture.height = 56;
        d.objects.append(picture);
    }
    for (const auto &f : fields) {
        Object field;
        field.name = QString::fromLatin1(f.column);
        field.kind = ObjectKind::Column;
        field.column = field.name;
        field.x = f.x;
        field.y = 4;
        field.width = f.width;
        field.height = 76;
        field.border = border::Lowered;
        d.objects.append(field);

        // The labels stand far below the row: a status bar as high as its row never shows them.
        Object label;
        label.name = field.name + QStringLiteral("_t");
        label.kind = ObjectKind::Text;
        label.text = QString::fromUtf8(f.label);
        label.x = f.lx;
        label.y = f.ly;
        label.width = f.lw;
        label.height = 56;
        d.objects.append(label);
    }
    return d;
}

void register_d_status_bar()
{
    registerDefinition(d_status_bar());
}
