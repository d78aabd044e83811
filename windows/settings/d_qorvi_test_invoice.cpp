/*
 * Builds the printed layout of a test invoice from constant tables. One table holds the value
 * fields, one the fixed captions and one the ruled lines, and a single function turns each row
 * into a layout object. The coordinates of all three share one system, so moving a line usually
 * means moving the captions and fields of the cells beside it. No SQL is set; the columns are
 * there to be filled with a sample row.
 */
#include "windows/settings/d_qorvi_test_invoice.h"

using namespace rt::dw;

namespace {

const QColor darkGreen(0, 128, 0);
const QColor darkRed(128, 0, 0);

// Holds plain data only, so the faces can be constexpr; setFace converts the name to a QString
// when the layout is built.
struct Face
{
    const char *name;
    int points;
    bool bold;
};

constexpr Face label9 { "宋体", 9, false };
constexpr Face title16 { "宋体", 16, true };
constexpr Face copy14 { "宋体", 14, true };
constexpr Face code12 { "华文中宋", 12, true };
constexpr Face mark20 { "华文中宋", 20, true };
constexpr Face courier12 { "Courier New", 12, false };
constexpr Face song10 { "宋体", 10, false };
constexpr Face song11 { "宋体", 11, false };
// Needed for t_6, whose text is the letter U: in this font it prints as a symbol, in an ordinary
// one as a plain U.
constexpr Face symbol12 { "Wingdings 2", 12, false };

// One row describes both a data column and the field that prints it.
struct ColumnRow
{
    const char *name;
    // The capacity of the data column, independent of the printed width: cd holds 200 bytes in a
    // field 539 units wide, while cjhm holds 50 in one of 1029.
    int bytes;
    int x, y, width, height;
    Face face;
};

// In column order, which is the order the sample row is written in.
const ColumnRow columnRows[] = {
    { "kprq", 50, 389, 200, 773, 76, courier12 },
    { "jddm", 50, 622, 376, 937, 76, courier12 },
    { "jdhm", 50, 622, 488, 937, 76, courier12 },
    { "jqbh", 50, 622, 600, 937, 76, courier12 },
    { "skm", 200, 1797, 2504, 1691, 344, courier12 }, // below the row band: never printed
    { "ghdw", 200, 567, 840, 1125, 64, song10 },
    { "sfzhm", 50, 2542, 832, 919, 76, courier12 },
    { "cllx", 200, 567, 1004, 937, 64, song10 },
    { "cpxh", 200, 1883, 1004, 713, 64, song10 },
    { "cd", 200, 2921, 1004, 539, 64, song10 },
    { "hgzs", 200, 567, 1140, 937, 64, song10 },
    { "jkzmsh", 200, 2011, 1140, 590, 64, song10 },
    { "sjdh", 200, 2921, 1140, 530, 64, song10 },
    { "fdjhm", 50, 567, 1280, 1125, 64, song11 },
    { "cjhm", 50, 2427, 1276, 1029, 76, courier12 },
    { "jshj_d", 200, 658, 1424, 1874, 64, song10 },
    { "jshj_x", 50, 2720, 1416, 741, 76, courier12 },
    { "xhdwmc", 200, 567, 1564, 1755, 64, song10 },
    { "nsrsbh", 50, 567, 1696, 1728, 76, courier12 },
    { "dh", 100, 2546, 1564, 910, 64, song11 },
    { "zh", 100, 2546, 1704, 910, 64, song11 },
    { "dz", 200, 567, 1844, 1307, 64, song10 },
    { "khyh", 200, 2208, 1844, 1248, 64, song10 },
    { "zzssl", 50, 567, 2004, 375, 76, courier12 },
    { "zzsse", 50, 1257, 2004, 690, 76, courier12 },
    { "zgswjg_mc", 200, 2363, 1960, 1102, 64, song10 },
    { "zgswjg_dm", 50, 2363, 2040, 1102, 76, courier12 },
    { "bhsj", 50, 731, 2160, 1294, 76, courier12 },
    { "dw", 50, 2245, 2164, 411, 64, song11 },
    { "xcrs", 50, 2994, 2164, 466, 64, song11 },
    { "kpr", 50, 1746, 2284, 608, 64, song10 },
    { "bz", 500, 2802, 2284, 581, 64, song10 },
};

// Names the three colours used by the captions; the function below maps Text to black.
enum class Ink
{
    Green,
    Red,
    Text
};

// A fixed caption with its box. A line break inside the text makes a two-line caption, and the box
// has to be taller for it: zzssl_t is 96 units high where the one-line captions in the same face
// have 56.
struct TextRow
{
    const char *name;
    const char *text;
    int x, y, width, height;
    Face face;
    Ink ink;
    int alignment; // 0 left, 2 centre
};

// From top to bottom. The labels and the title sit in the middle of their boxes, the figures of the form's
// code and number and the blank tax-code lines at the left like the values.
const TextRow textRows[] = {
    { "t_1", "甲 式 凭 单", 1042, 36, 1513, 84, title16, Ink::Green, 2 },
    { "t_fpdm", "000000000000", 2894, 120, 608, 72, code12, Ink::Red, 0 },
    { "t_3", "发票代码", 2592, 128, 274, 56, label9, Ink::Green, 2 },
    { "t_2", "发  票  联", 1513, 168, 585, 80, copy14, Ink::Green, 2 },
    { "t_fphm", "00000000", 2894, 200, 608, 72, code12, Ink::Red, 0 },
    { "t_4", "发票号码", 2592, 208, 274, 56, label9, Ink::Green, 2 },
    { "kprq_t", "开票日期", 69, 216, 283, 56, label9, Ink::Green, 2 },
    { "t_show", "测试", 1234, 332, 293, 144, mark20, Ink::Red, 2 },
    { "t_skm_1", "", 1797, 360, 1655, 72, courier12, Ink::Text, 0 },
    { "jddm_t", "机 打 代 码", 82, 388, 421, 56, label9, Ink::Green, 2 },
    { "t_skm_2", "", 1797, 452, 1655, 72, courier12, Ink::Text, 0 },
    { "skm_t", "税  控  码", 1591, 468, 87, 144, label9, Ink::Green, 2 },
    { "jdhm_t", "机 打 号 码", 82, 496, 421, 56, label9, Ink::Green, 2 },
    { "t_skm_3", "", 1797, 544, 1655, 72, courier12, Ink::Text, 0 },
    { "jqbh_t", "机 器 编 号", 82, 604, 421, 56, label9, Ink::Green, 2 },
    { "t_skm_4", "", 1797, 636, 1655, 72, courier12, Ink::Text, 0 },
    { "ghdw_t", "购货单位(人)", 82, 844, 421, 56, label9, Ink::Green, 2 },
    { "sfzhm_t", "身份证号码/组织机构代码", 1723, 844, 718, 56, label9, Ink::Green, 2 },
    { "cllx_t", "车 辆 类 型", 82, 1008, 421, 56, label9, Ink::Green, 2 },
    { "cpxh_t", "厂牌型号", 1595, 1008, 247, 56, label9, Ink::Green, 2 },
    { "cd_t", "产    地", 2638, 1012, 229, 56, label9, Ink::Green, 2 },
    { "hgzs_t", "合 格 证 书", 82, 1144, 421, 56, label9, Ink::Green, 2 },
    { "jkzmsh_t", "进口证明书号", 1595, 1144, 370, 56, label9, Ink::Green, 2 },
    { "sjdh_t", "商检单号", 2638, 1148, 229, 56, label9, Ink::Green, 2 },
    { "fdjhm_t", "发动机号码", 82, 1284, 421, 56, label9, Ink::Green, 2 },
    { "cjhm_t", "车架号码/车辆识别代号", 1723, 1284, 658, 56, label9, Ink::Green, 2 },
    { "t_6", "U", 567, 1420, 87, 60, symbol12, Ink::Text, 2 },
    { "jshj_d_t", "价 税 合 计", 82, 1428, 421, 56, label9, Ink::Green, 2 },
    { "jshj_x_t", "小写", 2551, 1428, 142, 56, label9, Ink::Green, 2 },
    { "xhdwmc_t", "销货单位名称", 82, 1568, 421, 56, label9, Ink::Green, 2 },
    { "dh_t", "电话", 2354, 1568, 128, 56, label9, Ink::Green, 2 },
    { "nsrsbh_t", "纳税人识别号", 82, 1708, 421, 56, label9, Ink::Green, 2 },
    { "zh_t", "帐号", 2354, 1708, 128, 56, label9, Ink::Green, 2 },
    { "dz_t", "地        址", 82, 1848, 421, 56, label9, Ink::Green, 2 },
    { "khyh_t", "开户银行", 1906, 1848, 238, 56, label9, Ink::Green, 2 },
    { "zgswjg_mc_t", "主 管 税 务", 2002, 1968, 325, 56, label9, Ink::Green, 2 },
    { "zzssl_t", "增值税税率\r\n或 征 收 率", 82, 1992, 421, 96, label9, Ink::Green, 2 },
    { "zzsse_t", "增值税\r\n税  额", 983, 1992, 229, 96, label9, Ink::Green, 2 },
    { "zgswjg_dm_t", "机关及代码", 2002, 2044, 325, 56, label9, Ink::Green, 2 },
    { "bhsj_t", "不 含 税 价", 82, 2168, 421, 56, label9, Ink::Green, 2 },
    { "t_5", "小写", 553, 2168, 110, 56, label9, Ink::Green, 2 },
    { "dw_t", "吨位", 2071, 2168, 128, 56, label9, Ink::Green, 2 },
    { "xcrs_t", "限乘人数", 2702, 2168, 242, 56, label9, Ink::Green, 2 },
    { "kpr_t", "开票人", 1435, 2296, 283, 56, label9, Ink::Green, 2 },
    { "bz_t", "备注：", 2610, 2296, 183, 56, label9, Ink::Green, 2 },
};

// A ruled line given by its two end points, not by a corner and a size; width is the thickness of
// the stroke. Equal y values make a horizontal line, equal x values a vertical one.
struct LineRow
{
    const char *name;
    int x1, y1, x2, y2, width;
};

const LineRow lineRows[] = {
    // The frame.
    { "l_1", 55, 292, 3479, 292, 9 },
    { "l_2", 55, 2260, 3479, 2260, 9 },
    { "l_3", 55, 288, 55, 2260, 9 },
    { "l_4", 3479, 292, 3479, 2260, 9 },
    // The rows.
    { "l_5", 55, 768, 3479, 768, 5 },
    { "l_6", 55, 960, 3479, 960, 5 },
    { "l_7", 55, 1100, 3479, 1100, 5 },
    { "l_8", 55, 1240, 3479, 1240, 5 },
    { "l_9", 55, 1380, 3479, 1380, 5 },
    { "l_10", 55, 1520, 3479, 1520, 5 },
    { "l_11", 55, 1660, 3479, 1660, 5 },
    { "l_12", 55, 1800, 3479, 1800, 5 },
    { "l_13", 55, 1940, 3479, 1940, 5 },
    { "l_14", 55, 2124, 3479, 2124, 5 },
    // The columns.
    { "l_15", 521, 292, 521, 2264, 5 },
    { "l_16", 1696, 292, 1696, 960, 5 },
    { "l_17", 1563, 292, 1563, 768, 5 },
    { "l_18", 2459, 772, 2459, 960, 5 },
    { "l_19", 1856, 960, 1856, 1100, 5 },
    { "l_20", 1979, 1100, 1979, 1240, 5 },
    { "l_21", 2619, 960, 2619, 1240, 5 },
    { "l_22", 2894, 960, 2894, 1240, 5 },
    { "l_23", 2400, 1240, 2400, 1380, 5 },
    { "l_24", 2327, 1520, 2327, 1804, 5 },
    { "l_25", 2501, 1520, 2501, 1804, 5 },
    { "l_26", 1879, 1804, 1879, 1944, 5 },
    { "l_27", 2162, 1804, 2162, 1944, 5 },
    { "l_28", 955, 1944, 955, 2128, 5 },
    { "l_29", 1230, 1944, 1230, 2128, 5 },
    { "l_30", 1970, 1944, 1970, 2128, 5 },
    { "l_31", 2043, 2124, 2043, 2264, 5 },
    { "l_32", 2217, 2128, 2217, 2264, 5 },
    { "l_33", 2674, 2128, 2674, 2264, 5 },
    { "l_34", 2962, 2128, 2962, 2264, 5 },
    { "l_35", 1563, 960, 1563, 1240, 5 },
    { "l_36", 1696, 1240, 1696, 1380, 5 },
    { "l_37", 2341, 1940, 2341, 2124, 5 },
};

// Sets only the font properties and leaves position, colour and alignment alone. The names are
// read as UTF-8 because some of them are Chinese.
void setFace(Object &o, const Face &face)
{
    o.fontFace = QString::fromUtf8(face.name);
    o.fontPoints = face.points;
    o.bold = face.bold;
}

} // namespace

rt::dw::Definition d_qorvi_test_invoice()
{
    Definition def;
    def.name = QStringLiteral("d_qorvi_test_invoice");
    def.style = Style::FreeForm;
    // Leaves room for the lowest fields, kpr and bz, which end at 2284 + 64 = 2348. The field skm
    // starts at 2504 and so lies wholly outside the band.
    def.detailHeight = 2384;
    def.marginLeft = 110;
    def.marginRight = 110;
    def.marginTop = 96;
    def.marginBottom = 96;

    // Column and field are added in the same pass under the same name, so they cannot drift apart.
    // The column number follows the table: kprq is 1, jddm 2. Inserting a row in the middle shifts
    // all later columns and with them the sample row.
    for (const ColumnRow &c : columnRows) {
        const QString name = QString::fromUtf8(c.name);
        def.columns.append(charColumn(name, c.bytes));

        Object o = columnObject(name, Band::Detail, c.x, c.y, c.width, c.height);
        o.format = QStringLiteral("[GENERAL]");
        o.color = Qt::black;
        o.background = Qt::white;
        setFace(o, c.face);
        def.objects.append(o);
    }
    // Captions add objects but no columns, so they can be reordered or extended without touching
    // the data.
    for (const TextRow &t : textRows) {
        Object o = textObject(
            QString::fromUtf8(t.name), QString::fromUtf8(t.text), Band::Detail, t.x, t.y, t.width, t.height);
        o.alignment = t.alignment;
        // Green and red are the form's own dark shades; whatever is neither prints in black like
        // the values.
        o.color = t.ink == Ink::Green ? darkGreen : t.ink == Ink::Red ? darkRed : QColor(Qt::black);
        // t_6 stands on the system's window colour, white like the others on paper.
        o.background = Qt::white;
        setFace(o, t.face);
        def.objects.append(o);
    }
    // Rules are always dark green, the colour of most captions, so the table carries no colour of
    // its own.
    for (const LineRow &l : lineRows) {
        Object o = lineObject(QString::fromUtf8(l.name), Band::Detail, l.x1, l.y1, l.x2, l.y2, l.width);
        o.color = darkGreen;
        def.objects.append(o);
    }
    return def;
}
