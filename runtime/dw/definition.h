#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace rt::dw {

class Control;

enum class ColumnType
{
    Char,
    Long,
    Number,
    DateTime
};

// One pair of a code table: what the user sees and what the column stores.
struct Code
{
    QString display;
    QString data;
};

struct Column
{
    QString name; // as scripts address it; looked up case-insensitively
    ColumnType type = ColumnType::Char;
    int width = 0; // char(n): GBK bytes; 0 = no limit
    QString dbName; // the database column; "" for a column of a layout without data source
    QList<Code> codes; // display <-> data pairs; empty = none
    QVariant initial; // value of a newly inserted row; invalid = null
};

// A retrieval argument. The SQL names it as :name (as often as it likes); it is always bound, never pasted.
struct Argument
{
    QString name;
    ColumnType type = ColumnType::Char;
};

// What update() writes: the WHERE clause uses the key columns alone, with the values as retrieved.
struct UpdateProperties
{
    QString table; // "" = not updatable
    QStringList keys; // column names (not database names)
    QStringList updatable; // column names; empty = every column with a database column
};

enum class Band
{
    Header,
    Detail,
    Summary,
    Footer
};
enum class ObjectKind
{
    Column,
    Text,
    Compute,
    Line,
    Rectangle,
    Picture
};
enum class EditKind
{
    Edit,
    EditMask,
    DropDownList,
    DropDownChild
};

struct EditStyle
{
    EditKind kind = EditKind::Edit;
    int limit = 0; // GBK bytes; 0 = the column's width
    bool password = false;
    QString mask; // '#' a digit, others literal; date-times "yyyy-mm-dd  hh:mm:ss"
    bool allowEdit = false; // a drop-down that also takes typed text
    QString child; // drop-down child: definition name, its data and display columns
    QString childData;
    QString childDisplay;
};

// Border codes as the layouts give them.
namespace border {
constexpr int None = 0, Shadow = 1, Box = 2, Resize = 3, Underline = 4, Lowered = 5, Raised = 6;
}

struct Object
{
    QString name;
    ObjectKind kind = ObjectKind::Text;
    Band band = Band::Detail;
    int x = 0, y = 0, width = 0, height = 0; // lines: from (x, y) to (x2, y2)
    int x2 = 0, y2 = 0;
    QString text; // text objects
    QString column; // column objects: the column's name
    QString expression; // compute: "getrow()" is built in; others through `compute`
    std::function<QString(const Control &, int row)> compute;
    QString format; // display format: "[GENERAL]", "*********" ...
    int border = border::None;
    bool visible = true;
    QString fontFace = QStringLiteral("宋体");
    int fontPoints = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int alignment = 0; // 0 left, 1 right, 2 centre
    QColor color = Qt::black;
    QColor background = Qt::transparent;
    int penWidth = 0; // lines and rectangles, vertical layout units; 0 = thinnest
    QString tag;
    int tabOrder = 0; // columns: 0 = not editable from the keyboard
    EditStyle edit;
    QString picture; // picture objects: a system path text
};

// A text, a column and a picture object at their place in a band, and a line from (x1, y1) to (x2, y2);
// every other property as an object's default.
Object textObject(const QString &name, const QString &text, Band band, int x, int y, int width, int height);
Object columnObject(const QString &column, Band band, int x, int y, int width, int height);
Object pictureObject(const QString &name, const QString &file, Band band, int x, int y, int width, int height);
Object lineObject(const QString &name, Band band, int x1, int y1, int x2, int y2, int penWidth);
// A char column of `bytes` GBK bytes without a database column.
Column charColumn(const QString &name, int bytes);

enum class Style
{
    Grid,
    FreeForm
};

struct Definition
{
    QString name;
    Style style = Style::Grid;
    QList<Column> columns; // in result order
    QString sql; // "" for a layout without data source
    QList<Argument> arguments;
    UpdateProperties update;
    int headerHeight = 0, detailHeight = 0, summaryHeight = 0, footerHeight = 0;
    QList<Object> objects;
    // Print properties as the layout stores them, in layout units.
    int marginLeft = 110, marginRight = 110, marginTop = 96, marginBottom = 96;
    int paperSize = 0; // Windows paper code; 0 = the printer's default
    int orientation = 0; // 0 default, 1 landscape, 2 portrait
    QString documentName;

    int columnIndex(const QString &name) const; // 0-based, -1 when absent; case-insensitive
    int objectIndex(const QString &name) const;
};

// Definitions are registered by name when a library loads and looked up when a control is given one.
void registerDefinition(const Definition &definition);
const Definition *findDefinition(const QString &name);

} // namespace rt::dw
