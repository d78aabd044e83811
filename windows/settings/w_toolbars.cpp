#include "windows/settings/w_toolbars.h"

#include "globals/globals.h"
#include "runtime/files/profilefile.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/toolbar.h"
#include "shared/functions/f_get_toolbar_indexes.h"
#include "windows/kit/closebutton.h"
#include "windows/kit/keynavigation.h"
#include "windows/kit/tooltiprelay.h"

namespace {

const QString kHide = QStringLiteral("隐藏[&H]");
const QString kShow = QStringLiteral("显示[&S]");

// Where a floated toolbar stands and how large it is, in the toolbar layer's unit (rt::setToolbarPos): layout
// units from the top-left of the frame's client area, so that it stands clear of the menu bar, and never
// smaller than all its buttons need.
constexpr int kFloatX = 100, kFloatY = 100, kFloatWidth = 100, kFloatHeight = 100;

} // namespace

w_toolbars::w_toolbars(QWidget *parent)
    : rt::Window(QStringLiteral("w_toolbars"), parent)
{
    setKind(rt::WindowKind::Response);
    setTitle(QStringLiteral("工具条管理"));
    setDesignSize(1522, 860);
    setTitleBar(true);
    setControlMenu(true);
    setMinMaxBoxes(false, false);
    setResizable(false);
    setCentered(true);
    setBackgroundColor(rt::buttonFaceColour());
    setWindowIcon(rt::stockIcon(QStringLiteral("Form!")));
}

void w_toolbars::create()
{
    const QFont f = rt::font(QStringLiteral("宋体"), 9);
    cbx_powertips = rt::make<rt::CheckBox>(this,
        { "cbx_powertips", QStringLiteral("显示提示"), QStringLiteral("是否显示工具条提示信息！"), 974, 660, 302, 72, 0,
            true, true, f });
    cbx_showtext = rt::make<rt::CheckBox>(this,
        { "cbx_showtext", QStringLiteral("显示文本"), QStringLiteral("是否显示工具条文本信息！"), 512, 660, 302, 72, 0,
            true, true, f });
    cbx_user_control = rt::make<rt::CheckBox>(this,
        { "cbx_user_control", QStringLiteral("可以移动"), QStringLiteral("是否自由移动工具条！"), 50, 660, 302, 72, 0,
            true, true, f });
    cb_visible = rt::make<rt::CommandButton>(
        this, { "cb_visible", kHide, QStringLiteral("显示与隐藏工具条！"), 1147, 208, 302, 100, 60, true, true, f });
    cb_exit = rt::make<rt::CommandButton>(this,
        { "cb_exit", QStringLiteral("退出[&X]"), QStringLiteral("退出工具条管理！"), 1147, 384, 302, 100, 70, true,
            true, f });
    rb_floating = rt::make<rt::RadioButton>(this,
        { "rb_floating", QStringLiteral("浮    动"), QStringLiteral("工具条放到系统界面中间！"), 677, 464, 379, 72, 50,
            true, true, f });
    rb_bottom = rt::make<rt::RadioButton>(this,
        { "rb_bottom", QStringLiteral("放到底部"), QStringLiteral("工具条放到系统界面底部！"), 677, 384, 379, 72, 40,
            true, true, f });
    rb_top = rt::make<rt::RadioButton>(this,
        { "rb_top", QStringLiteral("放到顶部"), QStringLiteral("工具条放到系统界面顶部！"), 677, 304, 379, 72, 30, true,
            true, f });
    rb_right = rt::make<rt::RadioButton>(this,
        { "rb_right", QStringLiteral("放到右边"), QStringLiteral("工具条放到系统界面右边！"), 677, 224, 379, 72, 20,
            true, true, f });
    rb_left = rt::make<rt::RadioButton>(this,
        { "rb_left", QStringLiteral("放到左边"), QStringLiteral("工具条放到系统界面左边！"), 677, 144, 379, 72, 10,
            true, true, f });
    st_1 = rt::make<rt::StaticText>(
        this, { "st_1", QStringLiteral("选择工具条"), {}, 41, 24, 370, 64, 0, true, false, f });
    lb_toolbar = rt::make<rt::ListBox>(
        this, { "lb_toolbar", {}, QStringLiteral("请选择工具条！"), 41, 92, 544, 496, 0, true, true, f });
    gb_1 = rt::make<rt::GroupBox>(this, { "gb_1", QStringLiteral("移动"), {}, 613, 60, 498, 524, 0, true, true, f });

    lb_toolbar->setSortingEnabled(false);
    lb_toolbar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lb_toolbar->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    rt::setBackColour(lb_toolbar, rt::colour(16777215));
    st_1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The frame lies behind the radio buttons it holds.
    gb_1->lower();

    connect(lb_toolbar, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lb_toolbar_selectionchanged(row + 1);
    });
    connect(cb_visible, &QPushButton::clicked, this, [this] { cb_visible_clicked(); });
    connect(rb_left, &QRadioButton::clicked, this, [this] { rb_left_clicked(); });
    connect(rb_top, &QRadioButton::clicked, this, [this] { rb_top_clicked(); });
    connect(rb_right, &QRadioButton::clicked, this, [this] { rb_right_clicked(); });
    connect(rb_bottom, &QRadioButton::clicked, this, [this] { rb_bottom_clicked(); });
    connect(rb_floating, &QRadioButton::clicked, this, [this] { rb_floating_clicked(); });
    connect(cbx_showtext, &QCheckBox::clicked, this, [this] { cbx_showtext_clicked(); });
    connect(cbx_powertips, &QCheckBox::clicked, this, [this] { cbx_powertips_clicked(); });
    connect(cbx_user_control, &QCheckBox::clicked, this, [this] { cbx_user_control_clicked(); });

    kit::attach<kit::KeyNavigation>(this, kit::KeyNavigation::AllArrows);
    kit::attach<kit::CloseButton>(static_cast<QAbstractButton *>(cb_exit));
    for (QWidget *w : std::initializer_list<QWidget *> { cbx_powertips, cbx_showtext, cbx_user_control, cb_visible,
             cb_exit, rb_floating, rb_bottom, rb_top, rb_right, rb_left, lb_toolbar })
        kit::attach<kit::TooltipRelay>(w, &iuo_tooltip);
    rt::applyTabOrder(this);
}

void w_toolbars::addToolbarsOf(rt::Window *window)
{
    rt::Menu *menu = rt::menuOf(window);
    if (!menu)
        return;
    QList<std::optional<qint16>> li_index;
    const int n = f_get_toolbar_indexes(menu, li_index);
    for (int k = 0; k < n; ++k) {
        str_toolbarattributes entry;
        entry.i_index = li_index.at(k).value_or(0);
        entry.w_window = window;
        bool visible = entry.b_visible;
        auto alignment = rt::ToolbarAlignment(entry.ta_alignment);
        QString title = entry.s_name;
        // A query that fails leaves the entry as it was made: hidden, on the left, without a title.
        if (rt::getToolbar(window, entry.i_index, visible, alignment, title) == 1) {
            entry.b_visible = visible;
            entry.ta_alignment = toolbaralignment(alignment);
            entry.s_name = title;
        }
        istr_attrib.append(entry);
    }
}

long w_toolbars::open()
{
    // Opened without the frame, the list stays empty and the toolbar controls do nothing.
    iw_frame = qobject_cast<rt::Window *>(rt::message().powerObjectParm.data());
    iw_sheet = iw_frame ? iw_frame->activeSheet() : nullptr;
    if (iw_frame)
        addToolbarsOf(iw_frame);
    if (iw_sheet)
        addToolbarsOf(iw_sheet);
    for (const str_toolbarattributes &entry : std::as_const(istr_attrib))
        lb_toolbar->addItem(entry.s_name);

    cbx_showtext->setChecked(rt::toolbarText());
    cbx_powertips->setChecked(rt::toolbarTips());
    cbx_user_control->setChecked(rt::toolbarUserControl());

    {
        const QSignalBlocker quiet(lb_toolbar);
        lb_toolbar->setCurrentRow(0);
    }
    lb_toolbar_selectionchanged(1);

    gb_response = true;
    gs_windowname = QStringLiteral("工具条管理");

    for (QWidget *c : std::initializer_list<QWidget *> { rb_left, rb_right, rb_top, rb_bottom, rb_floating, lb_toolbar,
             cbx_user_control, cbx_showtext, cbx_powertips, cb_visible, cb_exit })
        iuo_tooltip.of_addtool(c, rt::tagOf(c), 0);
    cb_exit->setFocus();
    return 0;
}

long w_toolbars::closequery()
{
    gb_response = false;
    gs_windowname = QStringLiteral("");
    return 0;
}

str_toolbarattributes *w_toolbars::current()
{
    if (ii_currenttoolbar < 1 || ii_currenttoolbar > istr_attrib.size())
        return nullptr;
    return &istr_attrib[ii_currenttoolbar - 1];
}

void w_toolbars::lb_toolbar_selectionchanged(int index)
{
    if (index < 1 || index > istr_attrib.size())
        return;
    const str_toolbarattributes &entry = istr_attrib.at(index - 1);
    switch (entry.ta_alignment) {
    case toolbaralignment::alignatleft:
        rb_left->setChecked(true);
        break;
    case toolbaralignment::alignatright:
        rb_right->setChecked(true);
        break;
    case toolbaralignment::alignattop:
        rb_top->setChecked(true);
        break;
    case toolbaralignment::alignatbottom:
        rb_bottom->setChecked(true);
        break;
    case toolbaralignment::floating:
        rb_floating->setChecked(true);
        break;
    }
    cb_visible->setText(entry.b_visible ? kHide : kShow);
    ii_currenttoolbar = index;
}

void w_toolbars::applyCurrent()
{
    const str_toolbarattributes *entry = current();
    // The owner may have closed since the window opened (a sheet): nothing is left to set.
    if (!entry || !entry->w_window)
        return;
    const QListWidgetItem *item = lb_toolbar->item(ii_currenttoolbar - 1);
    rt::setToolbar(entry->w_window, entry->i_index, entry->b_visible, rt::ToolbarAlignment(entry->ta_alignment),
        item ? item->text() : QString());
}

void w_toolbars::cb_visible_clicked()
{
    str_toolbarattributes *entry = current();
    if (!entry)
        return;
    if (cb_visible->text() == kHide) {
        entry->b_visible = false;
        cb_visible->setText(kShow);
    } else {
        entry->b_visible = true;
        cb_visible->setText(kHide);
    }
    applyCurrent();
}

void w_toolbars::dock(toolbaralignment alignment)
{
    str_toolbarattributes *entry = current();
    if (!entry)
        return;
    entry->ta_alignment = alignment;
    applyCurrent();
}

void w_toolbars::rb_left_clicked()
{
    dock(toolbaralignment::alignatleft);
}

void w_toolbars::rb_top_clicked()
{
    dock(toolbaralignment::alignattop);
}

void w_toolbars::rb_right_clicked()
{
    dock(toolbaralignment::alignatright);
}

void w_toolbars::rb_bottom_clicked()
{
    dock(toolbaralignment::alignatbottom);
}

void w_toolbars::rb_floating_clicked()
{
    dock(toolbaralignment::floating);
    const str_toolbarattributes *entry = current();
    if (entry && entry->w_window)
        rt::setToolbarPos(entry->w_window, entry->i_index, kFloatX, kFloatY, kFloatWidth, kFloatHeight);
}

void w_toolbars::cbx_showtext_clicked()
{
    rt::setToolbarText(cbx_showtext->isChecked());
}

void w_toolbars::cbx_user_control_clicked()
{
    rt::setToolbarUserControl(cbx_user_control->isChecked());
}

void w_toolbars::cbx_powertips_clicked()
{
    const QString ls_path = gs_sysdir + QStringLiteral("\\ini\\kvt.ini");
    if (cbx_powertips->isChecked()) {
        rt::setToolbarTips(true);
        gs_tooltip = QStringLiteral("1");
    } else {
        rt::setToolbarTips(false);
        gs_tooltip = QStringLiteral("0");
    }
    rt::ProfileFile::setProfileString(ls_path, QStringLiteral("tool_conf"), QStringLiteral("TOOLTIP"), gs_tooltip);
}
