/*
 * Shows a modal-style prompt that compares a typed password with the one passed in by the opener
 * and hands back "1" or "0" as a string. The constructor sets up the frame and the tooltip object,
 * create() builds and wires the controls, and open() then takes the expected password and resets
 * the try count. The confirm button and the Enter key both end in cb_affirm_clicked(), which
 * either closes the window or counts a failed try.
 */
#include "windows/users/w_xtgl_yhxx_sfyz.h"

#include "runtime/ui/controls.h"
#include "shared/objects/uo_tooltip.h"
#include "windows/kit/keynavigation.h"
#include "windows/kit/selectall.h"
#include "windows/kit/tooltiprelay.h"

#include <QKeyEvent>

w_xtgl_yhxx_sfyz::w_xtgl_yhxx_sfyz()
    : rt::Window(QStringLiteral("w_xtgl_yhxx_sfyz"))
{
    setKind(rt::WindowKind::Response);
    setTitleBar(false);
    setControlMenu(false);
    setMinMaxBoxes(false, false);
    setResizable(false);
    setDesignSize(1262, 628);
    setCentered(true);
    setBackgroundColor(rt::buttonFaceColour());
    iuo_tooltip = std::make_unique<uo_tooltip>();
}

// Defaulted here and not in the header, because unique_ptr needs the complete uo_tooltip type to
// delete it and the header only forward-declares it.
w_xtgl_yhxx_sfyz::~w_xtgl_yhxx_sfyz() = default;

void w_xtgl_yhxx_sfyz::create()
{
    const QColor green(0, 128, 0);
    const QFont normal = rt::font(QStringLiteral("宋体"), 9);

    st_1 = rt::make<rt::StaticText>(this,
        { "st_1", QStringLiteral("身份验证"), "", 439, 64, 402, 80, 0, true, true,
            rt::font(QStringLiteral("宋体"), 14, true) });
    st_hide = rt::make<rt::StaticText>(this,
        { "st_hide", QStringLiteral("用户口令错误，请重新输入！"), "", 256, 384, 763, 64, 0, true, true, normal });
    sle_password = rt::make<rt::SingleLineEdit>(
        this, { "sle_password", "", QStringLiteral("请用户输入口令！"), 544, 240, 512, 84, 10, true, true, normal });
    st_2 = rt::make<rt::StaticText>(
        this, { "st_2", QStringLiteral("请输入口令："), "", 183, 256, 361, 64, 0, true, true, normal });
    cb_cancel = rt::make<rt::CommandButton>(this,
        { "cb_cancel", QStringLiteral("取消[&C]"), QStringLiteral("取消验证身份！"), 672, 480, 302, 100, 20, true, true,
            normal });
    cb_affirm = rt::make<rt::CommandButton>(this,
        { "cb_affirm", QStringLiteral("确定[&O]"), QStringLiteral("确定验证身份！"), 238, 480, 302, 100, 10, true, true,
            normal });

    for (rt::StaticText *st : { st_1, st_hide, st_2 }) {
        rt::setTextColour(st, green);
        rt::setBackColour(st, rt::buttonFaceColour());
        st->setFocusPolicy(Qt::NoFocus);
    }
    st_1->setAlignment(Qt::AlignCenter);
    st_2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sle_password->setPassword(true);
    sle_password->setLimit(20);
    rt::setTextColour(sle_password, palette().color(QPalette::WindowText));
    rt::setBackColour(sle_password, Qt::white);

    kit::attach<kit::KeyNavigation>(this, kit::KeyNavigation::UpDown);
    kit::attach<kit::SelectAll>(static_cast<QLineEdit *>(sle_password));
    // The relays get a raw pointer; iuo_tooltip keeps ownership and already exists, since the
    // constructor made it.
    for (QWidget *w : std::initializer_list<QWidget *> { sle_password, cb_cancel, cb_affirm })
        kit::attach<kit::TooltipRelay>(w, iuo_tooltip.get());
    // Qt runs the filter installed last first, so eventFilter() sees Enter ahead of any filter put
    // on the field earlier.
    sle_password->installEventFilter(this);
    connect(cb_cancel, &QPushButton::clicked, this, [this] { cb_cancel_clicked(); });
    connect(cb_affirm, &QPushButton::clicked, this, [this] { cb_affirm_clicked(); });
    rt::applyTabOrder(this);
}

long w_xtgl_yhxx_sfyz::open()
{
    iuo_tooltip->of_addtool(sle_password, rt::tagOf(sle_password), 0);
    iuo_tooltip->of_addtool(cb_affirm, rt::tagOf(cb_affirm), 0);
    iuo_tooltip->of_addtool(cb_cancel, rt::tagOf(cb_cancel), 0);
    is_param = rt::message().stringParm;
    ii_count = 0;
    sle_password->setText(QStringLiteral(""));
    // Created visible with its error text, so it must be hidden until the first wrong try.
    st_hide->hide();
    sle_password->setFocus();
    return 0;
}

bool w_xtgl_yhxx_sfyz::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the field does what a click on 确定 does.
    if (watched == sle_password && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cb_affirm_clicked();
            // True stops the key here, so the field does not handle it as well.
            return true;
        }
    }
    return rt::Window::eventFilter(watched, event);
}

long w_xtgl_yhxx_sfyz::cb_cancel_clicked()
{
    rt::closeWithReturn(this, QStringLiteral("0"));
    return 0;
}

long w_xtgl_yhxx_sfyz::cb_affirm_clicked()
{
    const QString typed = sle_password->text();
    // isEmpty() holds for null and empty strings alike, so a blank entry matches when no password
    // was passed in.
    if (typed.isEmpty() && is_param.isEmpty()) {
        rt::closeWithReturn(this, QStringLiteral("1"));
        return 0;
    }
    if (!is_param.isNull() && typed == is_param) {
        rt::closeWithReturn(this, QStringLiteral("1"));
        return 0;
    }
    // A wrong entry stays in the field but selected, so the next keystroke replaces it.
    sle_password->setFocus();
    sle_password->selectAll();
    st_hide->show();
    ++ii_count;
    // Tries one and two leave the window open with the error showing; the third brings ii_count to
    // 3 and returns "0", the same result as cancelling.
    if (ii_count >= 3)
        rt::closeWithReturn(this, QStringLiteral("0"));
    return 0;
}
