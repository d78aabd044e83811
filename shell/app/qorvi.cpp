/*
 * Runs the program from start-up to exit. qorvi_main builds the application object, registers the
 * window classes and calls qorvi::open, which works through the start-up steps in order: display,
 * directory, database, print settings, invoice segment, seller, splash and sign-in. The steps
 * leave their results in globals and log their progress to startuplog. A step that cannot be done
 * without marks the application as ending, and qorvi_main then skips the event loop but still
 * calls qorvi::destroy.
 */
#include "shell/app/qorvi.h"

#include "globals/connectionprofile.h"
#include "globals/declarations.h"
#include "globals/globals.h"
#include "globals/printprofile.h"
#include "outside/registry.h"
#include "runtime/files/path.h"
#include "runtime/files/profilefile.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number.h"
#include "runtime/ui/application.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/window.h"
#include "shell/app/startuplog.h"
#include "shell/windows/registry.h"
#include "windows/registry.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>

namespace {

const QString mainTitle = QStringLiteral("甲式凭单开票开票软件主界面");

// Logs the moment the sign-in window first shows: the end of start-up as the user sees it.
class SignInWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application object and so sees events of many objects; the class
        // name picks out the window, and m_seen keeps a later show from being logged again.
        if (event->type() == QEvent::Show && !m_seen) {
            auto *w = qobject_cast<rt::Window *>(watched);
            if (w && w->className() == QLatin1String("w_qorvi_welcome")) {
                m_seen = true;
                startuplog::step("sign-in window shown");
            }
        }
        // False lets the event go on to its receiver; the filter only observes.
        return false;
    }

private:
    bool m_seen = false;
};

// Logs the first showing of the splash window and tells startuplog of it; qorvi::open reports the
// closing once rt::open has returned.
class SplashWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<rt::Window *>(watched);
        if (w && w->className() == QLatin1String("w_splash")) {
            if (event->type() == QEvent::Show && !m_shown) {
                m_shown = true;
                startuplog::splashShown();
                startuplog::step("splash window shown");
            }
        }
        return false;
    }

private:
    bool m_shown = false;
};

// Marks the application as ending and logs the reason. It does not leave the caller, so a caller
// with steps still to come must return itself.
void ending(const char *why)
{
    rt::endApplication();
    startuplog::step(why);
}

} // namespace

void qorvi::create()
{
    rt::setApplicationName(QStringLiteral("qorvi"));
    // message and sqlca are objects of the runtime and of the globals, alive for the whole process.
}

void qorvi::destroy()
{
    // Start-up may have ended before a connection was made, so there is not always one to close.
    if (sqlca.isConnected())
        sqlca.disconnect();
}

void qorvi::open(const QString &commandline)
{
    Q_UNUSED(commandline)
    startuplog::step("start-up begins");

    // 1. Display.
    int width = 0;
    int height = 0;
    int rtn = rt::readDisplayEnvironment(&width, &height) ? 1 : -1;
    if (rtn != 1) {
        rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("显示器设置未取到! 请重新运行系统!"),
            rt::Icon::Exclamation, rt::Buttons::OK);
        ending("no display: application ends");
        return;
    }
    startuplog::step("display read");

    // 2, 3. Installation directory and current directory.
    rtn = rt::registryValue(
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\meridan_qorvi10"), QStringLiteral("qorviinstalldir"), gs_sysdir);
    // Without the registry value the current directory serves as the installation directory. The
    // string is first filled with 256 blanks, matching the length given to the call.
    if (rtn != 1) {
        gs_sysdir = rt::gbk::space(256);
        getcurrentdirectorya(256, gs_sysdir);
    }
    setcurrentdirectorya(gs_sysdir);
    startuplog::step("installation directory set");

    // 4, 5. Connection fields.
    const QString pro_path = gs_sysdir + QStringLiteral("\\ini\\kvt.ini");
    // Has to come before sqlca.connect(), which uses the fields filled in here.
    qorvi_read_connection(sqlca, pro_path);
    startuplog::step("kvt_conf read");

    // 6. Connect.
    sqlca.connect();
    if (sqlca.SQLCode != 0) {
        rt::messageBox(QStringLiteral("连接数据库失败"), QStringLiteral("不能连接数据库：") + sqlca.SQLErrText,
            rt::Icon::Information, rt::Buttons::OK);
        ending("no connection: application ends");
        return;
    }
    startuplog::step("database connected");

    // 7, 8. Print settings.
    qorvi_read_print_settings(pro_path);
    startuplog::step("print settings read");

    // 9. The selected invoice segment.
    qint32 ll_sum = 0;
    // Marks the selected segment: it is the parameter of both queries below and stays set in the
    // global afterwards.
    gs_xzbz = QStringLiteral("1");
    sqlca.selectInto(QStringLiteral("SELECT COUNT(*) FROM QTYHXXFPHM WHERE xzbz = ?"), { gs_xzbz }, { &ll_sum });
    if (sqlca.SQLCode == 0) {
        // The row is read only when exactly one segment is selected; with none or several, this
        // step leaves the segment globals untouched. An error on this read is shown and start-up
        // goes on, whereas a failed count ends the application.
        if (ll_sum == 1) {
            sqlca.selectInto(QStringLiteral("SELECT jddm, FPQSHM, FPZZHM, jdhm, kyzs FROM QTYHXXFPHM WHERE xzbz = ?"),
                { gs_xzbz }, { &gs_jddm, &gs_qsfphm, &gs_fpzzhm, &gs_jdhm, &gi_kyzs });
            if (sqlca.SQLCode == -1)
                rt::messageBox(QStringLiteral("发票号码出错！"), sqlca.SQLErrText, rt::Icon::StopSign, rt::Buttons::OK);
        }
    } else {
        rt::messageBox(
            QStringLiteral("错误信息"), QStringLiteral("操作数据库失败！"), rt::Icon::StopSign, rt::Buttons::OK);
        ending("segment count failed: application ends");
        return;
    }
    startuplog::step("invoice segment read");

    // 10. The seller.
    if (gi_kpdwlx == 0) {
        qint32 ll_row = 0;
        sqlca.selectInto(QStringLiteral("SELECT COUNT(*) FROM QTCYXXXHDW"), {}, { &ll_row });
        // As with the segment, only a single seller row is loaded; otherwise the seller globals
        // stay as they were.
        if (ll_row == 1) {
            sqlca.selectInto(QStringLiteral("SELECT nsrsbh, xhdwmc, dh, zh, dz, khyh, zgswjgdm, zgswjgmc, zzssl "
                                            "FROM QTCYXXXHDW"),
                {},
                { &gs_xhdw_dm, &gs_xhdw_mc, &gs_dh, &gs_zh, &gs_dz, &gs_khyh, &gs_zgswjg_dm, &gs_zgswjg_mc,
                    &gd_zzssl });
            if (sqlca.SQLCode == -1)
                rt::messageBox(
                    QStringLiteral("销货单位信息出错！"), sqlca.SQLErrText, rt::Icon::StopSign, rt::Buttons::OK);
        }
    }
    startuplog::step("seller read");

    // 11. Splash.
    {
        // The watch lives only in this block, so it is taken off the application before it goes
        // out of scope.
        SplashWatch watch;
        qApp->installEventFilter(&watch);
        rt::open(QStringLiteral("w_splash"));
        qApp->removeEventFilter(&watch);
        startuplog::splashClosed();
    }
    // The application may have been ended while the splash was open; the sign-in window must not
    // be opened then.
    if (rt::isEnding()) {
        startuplog::step("application ends");
        return;
    }
    startuplog::step("splash closed");

    // 12. Page titles.
    wf_setup_pagename();
    startuplog::step("page titles set");

    // 13. Sign-in.
    SignInWatch watch;
    // Installed before the open call, since the window is shown during that call and the event
    // would otherwise be missed.
    qApp->installEventFilter(&watch);
    const int opened = rt::open(QStringLiteral("w_qorvi_welcome"));
    qApp->removeEventFilter(&watch);
    // The sign-in window's showing was start-up's last line; what follows is the user's.
    if (opened != 1)
        ending("no sign-in window: application ends");
}

// Fills two parallel arrays that are used from index 1: the window class name in one, its Chinese
// title at the same index in the other.
void qorvi::wf_setup_pagename()
{
    // Each slot first gets an empty class name and the main window's title, which slots without a
    // table entry keep.
    for (int i = 1; i <= gs_qorvi_pagename_len; ++i) {
        gs_qorvi_pagename_english[i] = QStringLiteral("");
        gs_qorvi_pagename_chinese[i] = mainTitle;
    }
    static const struct
    {
        const char16_t *className;
        const char16_t *title;
    } table[] = {
        { u"w_qorvi_fpkj", u"甲式凭单开具" },
        { u"w_qorvi_fpsjzf", u"甲式凭单开票作废已开发票" },
        { u"w_qorvi_fpzzzf", u"甲式凭单开票作废未开发票" },
        { u"w_qorvi_fpdmcx", u"发票号码查询" },
        { u"w_qorvi_kprqcx", u"开票日期查询" },
        { u"w_qorvi_kprcx", u"开票人查询" },
        { u"w_qorvi_zhcx", u"组合查询" },
        { u"w_qorvi_cxfpmx", u"甲式凭单明细" },
        { u"w_qorvi_about", u"关于" },
        { u"w_qorvi_cyxxgl", u"常用信息管理" },
        { u"w_qorvi_dysz", u"打印边界设置" },
        { u"w_qorvi_list", u"甲式凭单清单" },
        { u"w_qorvi_list_print", u"甲式凭单清单打印预览" },
        { u"w_qorvi_sjjh", u"数据备份与恢复" },
        { u"w_toolbars", u"工具条管理" },
    };
    // Slot 1 keeps the main title. The 15 table entries fill slots 2 to 16, so
    // gs_qorvi_pagename_len must be at least 16, and more if rows are added.
    int slot = 2;
    for (const auto &s : table) {
        gs_qorvi_pagename_english[slot] = QString::fromUtf16(s.className);
        gs_qorvi_pagename_chinese[slot] = QString::fromUtf16(s.title);
        ++slot;
    }
}

int qorvi_main(int argc, char *argv[])
{
    // Comes first because the icon, the default font and the windows opened later all need the
    // application object.
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/qorvi/icon.png")));
    rt::applyDefaultFont();
    rt::loadQtTranslations();
    startuplog::step("application object created");
    // The classes must be registered before qorvi::open, which opens its windows by class name.
    veldapages::registerClasses();
    outside::registerClasses();
    qorvi_shell::registerClasses();
    qorvi::create();
    qorvi::open(app.arguments().mid(1).join(QLatin1Char(' ')));
    // If start-up has already ended the application, the event loop is not entered and the exit
    // code is 0; otherwise the loop's own result is returned after the database has been
    // disconnected.
    const int rc = rt::isEnding() ? 0 : rt::exec();
    qorvi::destroy();
    return rc;
}
