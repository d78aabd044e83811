#include "windows/settings/w_qorvi_dysz.h"

#include "globals/globals.h"
#include "globals/printprofile.h"
#include "runtime/dw/control.h"
#include "runtime/text/number.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/messagebox.h"
#include "shared/functions/f_numtocap.h"
#include "shared/functions/f_printer_setup.h"
#include "shared/objects/uo_tooltip.h"
#include "windows/kit/closebutton.h"
#include "windows/kit/dberrorsuppression.h"
#include "windows/kit/keynavigation.h"
#include "windows/kit/selectall.h"
#include "windows/kit/tooltiprelay.h"

#include <QApplication>
#include <QDate>

namespace {

const QString kTitle = QStringLiteral("打印边界设置");

QString profilePath()
{
    return gs_sysdir + QStringLiteral("\\ini\\kvt.ini");
}

// What a margin field holds as a number: an empty field is 0, like the text written for it.
QString marginText(const rt::EditMask *field)
{
    const QString text = field->text();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

qint16 marginValue(const QString &text)
{
    return rt::num::toInteger(text).value_or(0);
}

} // namespace

w_qorvi_dysz::w_qorvi_dysz()
    : rt::Window(QStringLiteral("w_qorvi_dysz"))
{
    setKind(rt::WindowKind::Response);
    setTitle(kTitle);
    setTitleBar(true);
    setControlMenu(true);
    setMinMaxBoxes(false, false);
    setResizable(false);
    setDesignSize(1957, 832);
    setCentered(true);
    setWindowIcon(QApplication::windowIcon());
    iuo_tooltip = std::make_unique<uo_tooltip>();
}

w_qorvi_dysz::~w_qorvi_dysz() = default;

void w_qorvi_dysz::create()
{
    const QFont normal = rt::font(QStringLiteral("宋体"), 9);
    const QFont large = rt::font(QStringLiteral("宋体"), 12);

    cb_print = rt::make<rt::CommandButton>(this,
        { "cb_print", QStringLiteral("打印测试"), QStringLiteral("打印测试发票！"), 55, 588, 352, 100, 50, true, true,
            normal });
    em_rowspacing = rt::make<rt::EditMask>(this,
        { "em_rowspacing", "", QStringLiteral("请输入纸张行距值！"), 453, 544, 457, 100, 0, false, true, normal });
    dw_print = new rt::dw::Control;
    rt::place(this, dw_print, { "dw_print", "", "", 658, 0, 731, 352, 0, false });
    cb_cancel = rt::make<rt::CommandButton>(this,
        { "cb_cancel", QStringLiteral("取 消"), QStringLiteral("不保存修改值退出！"), 1518, 588, 352, 100, 90, true,
            true, normal });
    cb_ok = rt::make<rt::CommandButton>(this,
        { "cb_ok", QStringLiteral("确 定"), QStringLiteral("保存修改值退出！"), 1152, 588, 352, 100, 80, true, true,
            normal });
    cb_setup = rt::make<rt::CommandButton>(this,
        { "cb_setup", QStringLiteral("其它设置"), QStringLiteral("打印机其它设置！"), 786, 588, 352, 100, 70, true,
            true, normal });
    st_2 = rt::make<rt::StaticText>(
        this, { "st_2", QStringLiteral("单位：0.1毫米"), "", 782, 476, 384, 72, 0, true, true, normal });
    em_right = rt::make<rt::EditMask>(
        this, { "em_right", "", QStringLiteral("请输入纸张右边界值！"), 1326, 324, 457, 100, 40, true, true, large });
    em_left = rt::make<rt::EditMask>(
        this, { "em_left", "", QStringLiteral("请输入纸张左边界值！"), 1326, 116, 457, 100, 30, true, true, large });
    em_bottom = rt::make<rt::EditMask>(
        this, { "em_bottom", "", QStringLiteral("请输入纸张下边界值！"), 453, 324, 457, 100, 20, true, true, large });
    em_top = rt::make<rt::EditMask>(
        this, { "em_top", "", QStringLiteral("请输入纸张上边界值！"), 453, 116, 457, 100, 10, true, true, large });
    st_right = rt::make<rt::StaticText>(
        this, { "st_right", QStringLiteral("右边界："), "", 1015, 348, 265, 72, 0, true, true, normal });
    st_bottom = rt::make<rt::StaticText>(
        this, { "st_bottom", QStringLiteral("下边界："), "", 137, 348, 265, 72, 0, true, true, normal });
    st_left = rt::make<rt::StaticText>(
        this, { "st_left", QStringLiteral("左边界："), "", 1015, 140, 265, 72, 0, true, true, normal });
    st_top = rt::make<rt::StaticText>(
        this, { "st_top", QStringLiteral("上边界："), "", 137, 140, 265, 72, 0, true, true, normal });
    cb_default = rt::make<rt::CommandButton>(this,
        { "cb_default", QStringLiteral("恢复缺省设置"), QStringLiteral("恢复打印发票缺省设置数值！"), 421, 588, 352,
            100, 60, true, true, normal });
    gb_1 = rt::make<rt::GroupBox>(this, { "gb_1", "", "", 55, 36, 1819, 532, 0, true, true, normal });
    // The frame lies behind what it frames.
    gb_1->lower();

    for (rt::EditMask *em : { em_top, em_bottom, em_left, em_right, em_rowspacing }) {
        em->setMask(QStringLiteral("#####"));
        em->setAutoSkip(true);
        rt::setBackColour(em, Qt::white);
    }
    for (rt::EditMask *em : { em_top, em_bottom, em_left, em_right }) {
        em->setMaximum(marginMaximum);
        em->setSpin(true, 1, 0);
    }
    // The row spacing is a fraction ("1.2"): its field takes the decimal point as well.
    em_rowspacing->setDecimalPoint(true);
    em_rowspacing->setSpin(true, 0.1, 0);
    rt::setTextColour(st_2, QColor(128, 0, 0));
    for (rt::StaticText *st : { st_top, st_bottom, st_left, st_right, st_2 })
        st->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    dw_print->setDataObject(QStringLiteral("d_qorvi_test_invoice"));
    dw_print->hide();

    kit::attach<kit::KeyNavigation>(this, kit::KeyNavigation::UpDown);
    for (rt::EditMask *em : { em_top, em_bottom, em_left, em_right, em_rowspacing })
        kit::attach<kit::SelectAll>(static_cast<QLineEdit *>(em));
    for (QWidget *w : std::initializer_list<QWidget *> {
             em_top, em_bottom, em_left, em_right, em_rowspacing, cb_print, cb_default, cb_setup, cb_ok, cb_cancel })
        kit::attach<kit::TooltipRelay>(w, iuo_tooltip.get());
    kit::attach<kit::DbErrorSuppression>(dw_print);
    kit::attach<kit::CloseButton>(cb_cancel);

    for (rt::EditMask *em : { em_top, em_bottom, em_left, em_right })
        connect(em, &rt::SingleLineEdit::keydown, this, [this, em](int key, unsigned long) { ue_enterkey(em, key); });
    connect(cb_print, &QPushButton::clicked, this, [this] { cb_print_clicked(); });
    connect(cb_default, &QPushButton::clicked, this, [this] { cb_default_clicked(); });
    connect(cb_setup, &QPushButton::clicked, this, [this] { cb_setup_clicked(); });
    connect(cb_ok, &QPushButton::clicked, this, [this] { cb_ok_clicked(); });
    rt::applyTabOrder(this);
}

long w_qorvi_dysz::open()
{
    dw_print->setTransObject(&sqlca);

    for (QWidget *w : std::initializer_list<QWidget *> {
             em_top, em_bottom, em_left, em_right, em_rowspacing, cb_print, cb_default, cb_setup, cb_ok, cb_cancel })
        iuo_tooltip->of_addtool(w, rt::tagOf(w), 0);

    cb_print->setEnabled(f_printer_setup(dw_print, false));

    showSettings();

    em_top->setFocus();
    gb_response = true;
    gs_windowname = kTitle;
    return 0;
}

long w_qorvi_dysz::closequery()
{
    gb_response = false;
    gs_windowname = QStringLiteral("");
    return 0;
}

long w_qorvi_dysz::ue_enterkey(rt::EditMask *field, int key)
{
    if (key != rt::vk::Enter)
        return 0;
    rt::EditMask *const chain[] = { em_top, em_bottom, em_left, em_right };
    for (int i = 0; i < 3; ++i) {
        if (field == chain[i]) {
            chain[i + 1]->setFocus();
            return 0;
        }
    }
    // Without a printer 打印测试 takes no focus; Enter then goes on along the tab order to the next button.
    if (field == em_right)
        (cb_print->isEnabled() ? cb_print : cb_default)->setFocus();
    return 0;
}

long w_qorvi_dysz::cb_setup_clicked()
{
    rt::printerSetupDialog();
    return 0;
}

long w_qorvi_dysz::cb_ok_clicked()
{
    const QString ls_top = marginText(em_top);
    const QString ls_bottom = marginText(em_bottom);
    const QString ls_left = marginText(em_left);
    const QString ls_right = marginText(em_right);
    const QString ls_rowspacing = em_rowspacing->text();

    gs_prnset.top = marginValue(ls_top);
    gs_prnset.bottom = marginValue(ls_bottom);
    gs_prnset.left = marginValue(ls_left);
    gs_prnset.right = marginValue(ls_right);
    // As start-up reads the key back: a text that is no number gives the default.
    gs_prnset.rowspacing = rt::num::toDouble(ls_rowspacing).value_or(gs_pdef.rowspacing);

    qorvi_write_print_settings(profilePath(), ls_top, ls_bottom, ls_left, ls_right, ls_rowspacing);

    closeWindow();
    return 0;
}

long w_qorvi_dysz::cb_default_clicked()
{
    if (rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("是否恢复缺省设置？"), rt::Icon::Exclamation,
            rt::Buttons::YesNo, 2)
        == 2)
        return 0;

    gs_prnset.top = gs_pdef.top;
    gs_prnset.bottom = gs_pdef.bottom;
    gs_prnset.left = gs_pdef.left;
    gs_prnset.right = gs_pdef.right;
    gs_prnset.rowspacing = gs_pdef.rowspacing;

    qorvi_write_print_defaults(profilePath());

    showSettings();
    return 0;
}

void w_qorvi_dysz::showSettings()
{
    em_top->setText(rt::num::toText(qint64(gs_prnset.top)));
    em_bottom->setText(rt::num::toText(qint64(gs_prnset.bottom)));
    em_left->setText(rt::num::toText(qint64(gs_prnset.left)));
    em_right->setText(rt::num::toText(qint64(gs_prnset.right)));
    em_rowspacing->setText(rt::num::toText(gs_prnset.rowspacing));
}

bool w_qorvi_dysz::wf_qorvifpmx_write_data()
{
    dw_print->reset();
    const long ll_row = dw_print->insertRow(0);
    const QString zeros18 = QStringLiteral("000000000000000000");
    const QString yuan0 = QStringLiteral("￥0.00");
    const std::pair<const char *, QString> items[] = {
        { "kprq", QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) },
        { "jddm", QStringLiteral("000000000000") },
        { "jdhm", QStringLiteral("00000000") },
        { "jqbh", QStringLiteral("") },
        { "skm", QStringLiteral("") },
        { "ghdw", QStringLiteral("购货单位（人）") },
        { "sfzhm", zeros18 },
        { "cllx", QStringLiteral("车辆类型") },
        { "cpxh", QStringLiteral("厂牌型号") },
        { "cd", QStringLiteral("产地") },
        { "hgzs", QStringLiteral("合格证书") },
        { "jkzmsh", QStringLiteral("进口证明书号") },
        { "sjdh", QStringLiteral("商检单号") },
        { "fdjhm", QStringLiteral("00000000000000000000") },
        { "cjhm", QStringLiteral("00000000000000000") },
        { "jshj_d", f_numtocap(0) },
        { "jshj_x", yuan0 },
        { "xhdwmc", QStringLiteral("销货单位名称") },
        { "nsrsbh", zeros18 },
        { "dh", QStringLiteral("电话") },
        { "zh", QStringLiteral("帐号") },
        { "dz", QStringLiteral("地址") },
        { "khyh", QStringLiteral("开户银行") },
        { "zzssl", QStringLiteral("0%") },
        { "zzsse", yuan0 },
        { "zgswjg_mc", QStringLiteral("主管税务机关") },
        { "zgswjg_dm", QStringLiteral("000000000") },
        { "bhsj", yuan0 },
        { "dw", QStringLiteral("0") },
        { "xcrs", QStringLiteral("0") },
        { "kpr", QStringLiteral("开票人") },
        { "bz", QStringLiteral("一车一票") },
    };
    for (const auto &[column, text] : items)
        dw_print->setItem(ll_row, QString::fromUtf8(column), text);
    return true;
}

long w_qorvi_dysz::cb_print_clicked()
{
    if (rt::messageBox(
            QStringLiteral("提示信息"), QStringLiteral("是否打印测试？"), rt::Icon::Exclamation, rt::Buttons::YesNo, 2)
        == 2)
        return 0;
    wf_qorvifpmx_write_data();
    if (!f_printer_setup(dw_print, true))
        return 0;
    if (dw_print->print() == 1)
        rt::messageBox(
            QStringLiteral("提示信息"), QStringLiteral("发票测试打印成功！"), rt::Icon::Exclamation, rt::Buttons::OK);
    else
        rt::messageBox(
            QStringLiteral("提示信息"), QStringLiteral("发票测试打印失败！"), rt::Icon::Exclamation, rt::Buttons::OK);
    return 0;
}
