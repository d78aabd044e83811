/*
 * Runs the main frame, its menu, toolbar, background sheet and about window in-process and checks
 * what they do. The class registrations and a temporary installation directory are made once; init
 * puts the globals, the log of open requests, the prompter and the menu picture library back
 * before a test runs, and cleanup closes its windows afterwards. A test opens the frame, finds an
 * action by its item name and triggers it. It then compares the logged open requests, the recorded
 * message boxes and the program's globals. Globals that the frame reads while opening must be set
 * before openFrame; those that a command checks are read at the click and can be set later. A test
 * that opens a second frame first ends the application, flushes and resets, in that order.
 */
#include "globals/globals.h"
#include "outside/registry.h"
#include "outside/w_qorvi_cyxxgl.h"
#include "platform/winapi/winapi.h"
#include "runtime/dw/control.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/toolbar.h"
#include "runtime/ui/units.h"
#include "shared/functions/f_get_toolbar_indexes.h"
#include "shared/objects/coolmenu_library.h"
#include "shared/objects/uo_coolmenu.h"
#include "shell/app/qorvi.h"
#include "shell/windows/m_qorvi_menu.h"
#include "shell/windows/registry.h"
#include "shell/windows/w_qorvi_back.h"
#include "shell/windows/w_qorvi_main.h"
#include "support/screenshot.h"
#include "windows/registry.h"
#include "windows/settings/w_qorvi_about.h"
#include "windows/settings/w_toolbars.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>

using rt::BoxRequest;

namespace {

// Expected box texts, compared character for character. The issue rows use all four, the
// blank-paper rows only the segment and code notices.
const QString noticeSegment = QStringLiteral("请先在\"常用信息管理\"中的\"发票段设置\"中选中一段发票！");
const QString noticeCode = QStringLiteral("请先在\"常用信息管理\"中填写\"发票段信息\"内容！");
const QString noticeSeller = QStringLiteral("请先在\"常用信息管理\"中填写\"销货单位信息\"内容！");
const QString noticeTaxOffice = QStringLiteral("请先在\"常用信息管理\"中填写\"主管税务机关\"内容！");

// The working windows that stand in for functions outside this system.
const QStringList outsideClasses
    = { "w_qorvi_fpkj", "w_qorvi_fptp", "w_qorvi_fpsjzf", "w_qorvi_fpzzzf", "w_qorvi_sjjh", "w_qorvi_fpdmcx",
          "w_qorvi_kprqcx", "w_qorvi_kprcx", "w_qorvi_zhcx", "w_qorvi_kprqtj", "w_qorvi_list", "w_qorvi_cyxxgl" };

// Makes closed windows really go away before the next check looks for them.
void flush()
{
    // Test functions run outside exec(), where processEvents alone leaves objects passed to
    // deleteLater alive, so the deferred deletes are sent by hand. They go first so that
    // processEvents can deliver whatever the destructors posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A valid segment and seller: every check passes.
void validState()
{
    // The segment check accepts "1"; the rows with 2, a letter or null are refused.
    gs_xzbz = "1";
    // Twelve characters here and eight in gs_jdhm are the accepted lengths: the rows with 11, 13
    // and 9 bytes are refused.
    gs_jddm = "123456789012";
    gs_jdhm = "12345678";
    // With 0 the seller and tax office are checked. With 1 or -1 they are skipped, so a row that
    // spoils the seller shows a notice only while this stays 0.
    gi_kpdwlx = 0;
    gs_xhdw_dm = "91110000";
    gs_zgswjg_dm = "1110000";
}

// Class names in the order of frame->sheets(). The background sheet counts too, so a frame with
// two working sheets gives three names.
QStringList sheetClasses(rt::Window *frame)
{
    QStringList out;
    for (rt::Window *w : frame->sheets())
        out << w->className();
    return out;
}

} // namespace

// QTest runs init and cleanup around each test function, and again for each data row. A slot
// ending in _data fills the table for the slot of the same name without the ending, and its column
// names must match the QFETCH names there.
class tst_frame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void frameOpens();
    void menuTree();
    void toolbarButtons();
    void commands_data();
    void commands();
    void checksReadTheCurrentGlobals();
    void helpCommand();
    void helpByF1();
    void windowList();
    void exitQuestion_data();
    void exitQuestion();
    void exitKeepsAskingWhenASheetStays();

    void statusBarTexts_data();
    void statusBarTexts();
    void statusBarFields();
    void pageTitleFollowsTheTopSheet();
    void dialogTitleWhileResponse();
    void timerTicksUnderAModalDialog_data();
    void timerTicksUnderAModalDialog();
    void backgroundStaysBehind();
    void statusBarLayout();
    void statusBarShowsItsTextsWhole();

    void toolbarIndexes();
    void toolbarIndexEdges();
    void coolmenuRegistersInTreeOrder();
    void coolmenuFailuresAndSkips();
    void coolmenuOnAWindow();

    void aboutWindow();
    void aboutWithoutEnvironment();
    void aboutOnAGivenScreen();
    void aboutPlacement_data();
    void aboutPlacement();
    void commonInformationButtons_data();
    void commonInformationButtons();
    void secondPressBringsTheWindowForward_data();
    void secondPressBringsTheWindowForward();
    void sheetsFromTheMenuCascade();

private:
    w_qorvi_main *openFrame();
    w_qorvi_back *backSheet(rt::Window *frame);
    QAction *menuAction(w_qorvi_main *frame, const QString &item);
    QAction *toolbarAction(w_qorvi_main *frame, const QString &item);

    // Shared by all tests as gs_sysdir and the current directory, so a test that adds a file, such
    // as help.chm, has to remove it again. The directory is deleted with the test object.
    std::unique_ptr<QTemporaryDir> m_install;
    // Records message boxes and gives the scripted answers instead of waiting for a user. Renewed
    // for each test, so neither boxes nor answers carry over.
    std::unique_ptr<rt::ScriptedPrompter> m_prompter;
    // Addresses the program asked the desktop to open, appended by the opener that initTestCase
    // installs for the whole run.
    QList<QUrl> m_urls;
};

// Windows and menus are created by class name, so the three registrations must come before
// anything is opened.
void tst_frame::initTestCase()
{
    veldapages::registerClasses();
    outside::registerClasses();
    qorvi_shell::registerClasses();
    // A failure in initTestCase makes QTest skip the test functions, so a missing menu class is
    // reported once here and not by every test that opens the frame.
    QVERIFY(rt::hasMenuClass("m_qorvi_menu"));

    // An installation directory with the project's pictures; the about picture's folder is "image".
    m_install = std::make_unique<QTemporaryDir>();
    QVERIFY(m_install->isValid());
    QDir dir(m_install->path());
    QVERIFY(dir.mkpath("image") && dir.mkpath("help"));
    // When the variable is not set the path becomes "/assets/image"; the copy then has nothing to
    // work on and the check on back.gif below reports it.
    const QString assets = qEnvironmentVariable("QORVI_SOURCE_DIR") + "/assets/image";
    for (const QString &f : QDir(assets).entryList(QDir::Files))
        QFile::copy(assets + "/" + f, dir.filePath("image/" + f));
    QVERIFY(QFile::exists(dir.filePath("image/back.gif")));
    // The current directory and gs_sysdir name the same folder, so a picture is found whether its
    // name is relative, as ".\image\icon.gif", or built from gs_sysdir.
    QVERIFY(QDir::setCurrent(m_install->path()));

    // Notes the address and reports success, so no help viewer starts. The lambda holds this, so
    // nothing may open an address once the test object is gone.
    winapi::setUrlOpener([this](const QUrl &url) {
        m_urls << url;
        return true;
    });
}

// Brings the shared state to the same starting point whatever the previous test left behind.
void tst_frame::init()
{
    // Comes before the lines that set globals; a reset after them would take gs_sysdir away again.
    resetGlobals();
    gs_sysdir = m_install->path();
    // Provides the page titles that the status bar tests expect from wf_page.
    qorvi::wf_setup_pagename();
    rt::resetApplication();
    rt::clearOpenRequests();
    // The new prompter is built before the assignment drops an old one. cleanup has already
    // released the old one, so two do not exist side by side.
    m_prompter = std::make_unique<rt::ScriptedPrompter>();
    m_urls.clear();
    // Picture numbers start from 0 again; coolmenuRegistersInTreeOrder counts on that.
    coolmenu::reset();
    // Takes away the preset clock that statusBarTexts leaves installed.
    w_qorvi_back::setClock(nullptr);
}

// Runs after a failed test as well, so windows left open by an early return are closed here too.
void tst_frame::cleanup()
{
    // Leave without the exit question.
    rt::endApplication();
    flush();
    // Released only after the flush, so that a box raised while the windows close still goes to
    // the script and does not wait for a user.
    m_prompter.reset();
    // Waits, since a window may need further events before it leaves the list. One that stayed
    // would turn up in the next test's rt::openWindows.
    QTRY_VERIFY(rt::openWindows().isEmpty());
}

// Opens by class name, as the program does. rt::open returns 1 on success and hands the window
// over through w; the result is null when it refuses or the window is of another class.
w_qorvi_main *tst_frame::openFrame()
{
    rt::Window *w = nullptr;
    if (rt::open("w_qorvi_main", nullptr, &w) != 1)
        return nullptr;
    return qobject_cast<w_qorvi_main *>(w);
}

// The frame opens this sheet itself, so no caller holds a pointer to it and it has to be looked up
// by type among the sheets. Null when it is not there.
w_qorvi_back *tst_frame::backSheet(rt::Window *frame)
{
    for (rt::Window *w : frame->sheets()) {
        if (auto *b = qobject_cast<w_qorvi_back *>(w))
            return b;
    }
    return nullptr;
}

// Looks an item up by object name, not caption. findChild searches all levels, so an entry inside
// a drop-down is found from the menu itself. Null when the frame has no menu or the menu no such
// item.
QAction *tst_frame::menuAction(w_qorvi_main *frame, const QString &item)
{
    rt::Menu *menu = rt::menuOf(frame);
    auto *i = menu ? menu->findChild<rt::MenuItem *>(item) : nullptr;
    return i ? i->menuAction() : nullptr;
}

// Null also for an item without a button, such as m_关于. commands() uses that to recognise the one
// command that the toolbar does not offer.
QAction *tst_frame::toolbarAction(w_qorvi_main *frame, const QString &item)
{
    rt::Menu *menu = rt::menuOf(frame);
    auto *i = menu ? menu->findChild<rt::MenuItem *>(item) : nullptr;
    return i ? i->toolbarAction() : nullptr;
}

// Checks the state right after opening, then opens a second frame to see the other tip setting.
void tst_frame::frameOpens()
{
    // Set before the frame opens, because the tip setting is taken over at that moment; changing
    // it later needs a new frame, as at the end of this test.
    gs_tooltip = "0";
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    QCOMPARE(w_qorvi_main::instance(), frame);
    QCOMPARE(frame->windowTitle(), QStringLiteral("甲式凭单开票软件"));
    // Maximizing goes through the window system and can arrive a little later, so this is retried.
    QTRY_VERIFY(frame->isMaximized());
    QVERIFY(frame->clientArea());
    // True while the frame is open and still has to ask before closing; exitQuestion follows it
    // through the question.
    QVERIFY(gb_exit);
    QVERIFY(rt::toolbarText() && rt::toolbarUserControl() && !rt::toolbarTips());

    // The background sheet: layered, not listed.
    const QList<rt::OpenRequest> &r = rt::openRequests();
    // The frame's own request is entry 0 and that of its background sheet entry 1.
    QCOMPARE(r.size(), 2);
    QCOMPARE(r.at(1).className, QStringLiteral("w_qorvi_back"));
    QCOMPARE(r.at(1).how, QStringLiteral("opensheet"));
    // Working sheets are opened with position 5, the 窗口 menu; 0 keeps this sheet out of the window
    // list.
    QCOMPARE(r.at(1).position, 0);
    QCOMPARE(r.at(1).arrangement, rt::Arrangement::Layered);
    QCOMPARE(r.at(1).result, 1);
    w_qorvi_back *back = backSheet(frame);
    QVERIFY(back);
    // The sheet lies inside a QMdiSubWindow, and it is this wrapper that the client area places
    // and sizes.
    auto *sub = qobject_cast<QMdiSubWindow *>(back->parentWidget());
    QVERIFY(sub);
    QTRY_COMPARE(sub->geometry(), frame->clientArea()->viewport()->rect());
    // A null pixmap would mean that the picture was not found in the installation directory.
    QVERIFY(!back->p_back->pixmap().isNull());
    // The sheet takes no input: a click on the status bar reaches nothing of it, the focus stays out.
    QVERIFY(back->dw_status_bar->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(back->p_back->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(back->dw_status_bar->focusPolicy(), Qt::NoFocus);

    // Tips on when gs_tooltip is "1".
    rt::endApplication();
    // The old windows must be gone before the next frame opens, and the frame pointer is not to be
    // used after this.
    flush();
    rt::resetApplication();
    gs_tooltip = "1";
    QVERIFY(openFrame());
    QVERIFY(rt::toolbarTips());
}

// Compares the whole menu with the expected captions, order and separators, so a new or moved item
// has to be entered here as well.
void tst_frame::menuTree()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    QMenuBar *bar = frame->menuBar();
    QStringList captions;
    for (QAction *a : bar->actions())
        captions << a->text();
    QCOMPARE(captions, QStringList({ "发票开具", "发票查询统计", "常用信息管理", "发票清单管理", "窗口", "帮助" }));
    // 常用信息管理 and 发票清单管理 run at once: no drop-down.
    QVERIFY(!bar->actions().at(2)->menu() && !bar->actions().at(3)->menu());

    // dropDownOf counts the bar items from 1 while bar->actions() counts from 0: 发票开具 is
    // dropDown(1), and 常用信息管理, the third item, is at(2).
    const auto dropDown = [&](int i) {
        QStringList out;
        for (QAction *a : rt::dropDownOf(frame, i)->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    QCOMPARE(dropDown(1),
        QStringList(
            { "发票开具", "负数发票开具", "作废已开发票", "作废未开发票", "备份与恢复", "-", "打印设置", "退出" }));
    QCOMPARE(dropDown(2), QStringList({ "号码查询", "日期查询", "开票人查询", "组合查询", "日期统计" }));
    // Only the fixed entry: the background sheet is open by now but is not listed.
    QCOMPARE(dropDown(5), QStringList({ "工具条" }));
    QCOMPARE(dropDown(6), QStringList({ "帮助\tF1", "关于" }));

    // F1 is the only shortcut; no caption carries an access key.
    int shortcuts = 0;
    for (rt::MenuItem *item : rt::menuOf(frame)->findChildren<rt::MenuItem *>()) {
        // Qt would read an ampersand as the mark of an access key and not show it.
        QVERIFY2(!item->text.contains('&'), qPrintable(item->name()));
        if (item->shortcut) {
            ++shortcuts;
            QCOMPARE(item->name(), QStringLiteral("m_帮助f1"));
            // The item holds the Windows key code, 112 for F1; the next check is on the Qt key
            // made from it.
            QCOMPARE(item->shortcut, 112);
            QCOMPARE(item->menuAction()->shortcut(), QKeySequence(Qt::Key_F1));
        }
    }
    QCOMPARE(shortcuts, 1);
    auto *menu = qobject_cast<m_qorvi_menu *>(rt::menuOf(frame));
    QVERIFY(menu);
    QCOMPARE(menu->m_号码查询->microhelp, QStringLiteral("号码查询"));
    QCOMPARE(menu->m_工具条->microhelp, QStringLiteral("工具条"));
    // The member and the object name differ, since the full-width dash cannot be part of a C++
    // identifier. A search by name has to use "m_－".
    QCOMPARE(menu->m_separator->name(), QStringLiteral("m_－"));
}

void tst_frame::toolbarButtons()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    // All buttons are on one bar, number 1.
    QCOMPARE(rt::toolbarIndexes(frame), QList<int>({ 1 }));
    QToolBar *bar = rt::toolbarOf(frame, 1);
    QStringList texts;
    for (QAction *a : bar->actions()) {
        texts << a->text();
        QVERIFY(!a->icon().isNull());
        QVERIFY(a->isVisible());
    }
    // These are the short button captions, and their order is not that of the menu: 退出 belongs to
    // the first drop-down but stands last here.
    QCOMPARE(texts,
        QStringList({ "发票开具", "负数发票", "作废已开", "作废未开", "备份与恢复", "打印设置", "号码查询", "日期查询",
            "开票人查询", "组合查询", "日期统计", "常用信息", "发票清单", "工具条", "帮助", "退出" }));
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Pressed picture: the same as the picture, except 常用信息管理 which has none.
    for (rt::MenuItem *item : rt::toolbarItems(rt::menuOf(frame), 1)) {
        if (item->name() == QStringLiteral("m_常用信息管理"))
            QVERIFY(item->toolbaritemdownname.isEmpty());
        else
            QCOMPARE(item->toolbaritemdownname, item->toolbaritemname);
    }
}

// One row for each case of a command. setup is a list of key=value pairs, separated by blanks,
// that commands() lays over validState; the words null and blank stand for a null string and for
// three blanks. An empty notice means that no box may appear.
void tst_frame::commands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("setup"); // which globals to spoil
    QTest::addColumn<QString>("notice"); // "" = no box
    QTest::addColumn<QString>("opens"); // class asked for
    QTest::addColumn<QString>("how"); // "opensheet", "opensheetnoparm", "openwithparm", "open"

    // Issue checks, in order, the same for both commands that issue.
    const struct
    {
        // Both commands go through the same checks and differ only in the window they open.
        const char *item, *cls;
    } issuing[] = { { "m_发票开具0", "w_qorvi_fpkj" }, { "m_负数发票开具", "w_qorvi_fptp" } };
    const struct
    {
        // The rows also fix the order of the checks: with the seller and the tax office both
        // empty, the seller notice comes. Lengths are in bytes, two for a Chinese character, so
        // six of them make 12 and pass, while five and a digit make 11 and are refused.
        const char *name, *setup;
        QString notice;
    } issueRows[] = {
        { "valid", "", QString() },
        { "xzbz null", "xzbz=null jddm=null", noticeSegment },
        { "xzbz 2", "xzbz=2", noticeSegment },
        { "xzbz text", "xzbz=a", noticeSegment },
        { "jddm 11 bytes", "jddm=12345678901", noticeCode },
        { "jddm 13 bytes", "jddm=1234567890123", noticeCode },
        { "jddm null", "jddm=null", noticeCode },
        { "jddm six Chinese characters", "jddm=机动车发票码", QString() },
        { "jddm five Chinese characters and a digit: 11 bytes", "jddm=机动车发票1", noticeCode },
        { "seller empty", "xhdw= zgswjg=", noticeSeller },
        { "seller null", "xhdw=null", noticeSeller },
        { "seller of blanks passes", "xhdw=blank", QString() },
        { "tax office empty", "zgswjg=", noticeTaxOffice },
        { "tax office null", "zgswjg=null", noticeTaxOffice },
        { "kpdwlx 1, empty seller", "kpdwlx=1 xhdw= zgswjg=", QString() },
        { "kpdwlx -1, null seller", "kpdwlx=-1 xhdw=null zgswjg=null", QString() },
        { "kpdwlx 1, still the segment", "kpdwlx=1 jddm=12345678901", noticeCode },
    };
    // Two commands with 17 cases each give 34 rows. The item name is part of the row name to keep
    // the names distinct.
    for (const auto &command : issuing) {
        for (const auto &row : issueRows) {
            // A refused command still opens something: the window where the missing data is
            // entered, as a sheet without a parameter.
            const bool refused = !row.notice.isEmpty();
            QTest::addRow("%s %s", command.item, row.name)
                << QString::fromUtf8(command.item) << QString::fromUtf8(row.setup) << row.notice
                << (refused ? QStringLiteral("w_qorvi_cyxxgl") : QString::fromUtf8(command.cls))
                << (refused ? QStringLiteral("opensheetnoparm") : QStringLiteral("opensheet"));
        }
    }
    // Blank-paper checks.
    QTest::newRow("作废未开 valid, jddm empty") << "m_纸张作废"
                                                << "jddm= xhdw="
                                                << ""
                                                << "w_qorvi_fpzzzf"
                                                << "opensheet";
    // This command looks at jdhm where the issuing commands look at jddm; the row above passes
    // with an empty jddm.
    QTest::newRow("作废未开 jdhm empty") << "m_纸张作废"
                                         << "jdhm=" << noticeCode << "w_qorvi_cyxxgl"
                                         << "opensheetnoparm";
    QTest::newRow("作废未开 jdhm 9 bytes") << "m_纸张作废"
                                           << "jdhm=123456789" << noticeCode << "w_qorvi_cyxxgl"
                                           << "opensheetnoparm";
    QTest::newRow("作废未开 jdhm null") << "m_纸张作废"
                                        << "jdhm=null" << noticeCode << "w_qorvi_cyxxgl"
                                        << "opensheetnoparm";
    // Four Chinese characters are eight bytes, the accepted length.
    QTest::newRow("作废未开 jdhm four Chinese characters") << "m_纸张作废"
                                                           << "jdhm=机动车票"
                                                           << ""
                                                           << "w_qorvi_fpzzzf"
                                                           << "opensheet";
    QTest::newRow("作废未开 seller and kpdwlx not looked at") << "m_纸张作废"
                                                              << "kpdwlx=0 xhdw=null zgswjg=null jddm=null"
                                                              << ""
                                                              << "w_qorvi_fpzzzf"
                                                              << "opensheet";
    // The segment check applies to blank paper too and comes with its own notice.
    QTest::newRow("作废未开 xzbz null") << "m_纸张作废"
                                        << "xzbz=null" << noticeSegment << "w_qorvi_cyxxgl"
                                        << "opensheetnoparm";
    // No checks at all, even without a segment.
    const struct
    {
        // The setup for these rows would fail the segment and number checks, so an unwanted check
        // in one of these commands would show up as a box.
        const char *item, *cls;
    } plain[] = { { "m_数据作废", "w_qorvi_fpsjzf" }, { "m_数据交换", "w_qorvi_sjjh" },
        { "m_号码查询", "w_qorvi_fpdmcx" }, { "m_日期查询", "w_qorvi_kprqcx" }, { "m_开票人查询", "w_qorvi_kprcx" },
        { "m_组合查询", "w_qorvi_zhcx" }, { "m_日期统计", "w_qorvi_kprqtj" }, { "m_发票清单管理", "w_qorvi_list" } };
    for (const auto &p : plain)
        QTest::newRow(p.item) << QString::fromUtf8(p.item) << "xzbz=null jddm= jdhm="
                              << "" << QString::fromUtf8(p.cls) << "opensheet";
    QTest::newRow("打印设置") << "m_打印设置"
                              << ""
                              << ""
                              << "w_qorvi_dysz"
                              << "openwithparm";
    // Chosen from the menu, this window gets the frame as its parameter. The same class comes up
    // as a sheet without a parameter when a check fails, so the how column is what tells the two
    // ways apart.
    QTest::newRow("常用信息管理") << "m_常用信息管理"
                                  << ""
                                  << ""
                                  << "w_qorvi_cyxxgl"
                                  << "openwithparm";
    QTest::newRow("工具条") << "m_工具条"
                            << ""
                            << ""
                            << "w_toolbars"
                            << "openwithparm";
    QTest::newRow("关于") << "m_关于"
                          << ""
                          << ""
                          << "w_qorvi_about"
                          << "open";
}

// Runs a row twice, from the menu and from the toolbar, each time with a new frame, so both ways
// must give the same box and the same open request.
void tst_frame::commands()
{
    QFETCH(QString, item);
    QFETCH(QString, setup);
    QFETCH(QString, notice);
    QFETCH(QString, opens);
    QFETCH(QString, how);

    for (const bool fromToolbar : { false, true }) {
        w_qorvi_main *frame = openFrame();
        QVERIFY(frame);
        // Set after the frame has opened, which is enough because the checks read the globals at
        // the click.
        validState();
        // An empty setup gives no parts and leaves the valid state as it is. "kpdwlx=1 xhdw="
        // gives two parts and spoils two globals.
        for (const QString &s : setup.split(' ', Qt::SkipEmptyParts)) {
            const QString key = s.section('=', 0, 0);
            // The list is split at blanks, so a value of blanks cannot be written directly and is
            // given by the word blank.
            QString value = s.section('=', 1);
            if (value == QLatin1String("blank"))
                value = QStringLiteral("   ");
            const QString v = value == QLatin1String("null") ? QString() : value;
            if (key == "xzbz")
                gs_xzbz = v;
            else if (key == "jddm")
                gs_jddm = v;
            else if (key == "jdhm")
                gs_jdhm = v;
            else if (key == "xhdw")
                gs_xhdw_dm = v;
            else if (key == "zgswjg")
                gs_zgswjg_dm = v;
            else if (key == "kpdwlx")
                gi_kpdwlx = qint16(v.toInt());
        }
        // Opening the frame logged two requests of its own; without them the command's request is
        // the first.
        rt::clearOpenRequests();
        m_prompter->boxes.clear();
        QAction *action = fromToolbar ? toolbarAction(frame, item) : menuAction(frame, item);
        if (!action) {
            QVERIFY(fromToolbar && item == QStringLiteral("m_关于")); // the only command without a button
            continue;
        }
        // A modal window that the command opens is answered from inside its loop: the trigger returns once it
        // has closed.
        bool returned = false;
        QStringList answered;
        // A modal window keeps trigger() from returning, so the answer must come from its own
        // event loop, where this timer fires. For a window that is not modal it fires in the flush
        // below, with returned already true, and closes nothing. That flush must stay in this
        // pass, because the lambda refers to its local variables.
        QTimer::singleShot(0, frame, [&] {
            for (rt::Window *w : rt::openWindows(opens)) {
                // Closes only a dialog that is modal right now and opened by the trigger still
                // running.
                if (w->kind() == rt::WindowKind::Response && !returned && QApplication::activeModalWidget() == w) {
                    answered << w->className();
                    if (auto *toolbars = qobject_cast<w_toolbars *>(w))
                        QCOMPARE(toolbars->iw_frame.data(), static_cast<rt::Window *>(frame));
                    w->closeWindow();
                }
            }
        });
        action->trigger();
        returned = true;
        flush();
        const bool modal = opens == QLatin1String("w_toolbars") || opens == QLatin1String("w_qorvi_dysz");
        // Shows that the dialog was up while the command ran and was closed from inside, and that
        // the other windows did not block the command.
        QCOMPARE(answered, modal ? QStringList({ opens }) : QStringList());

        if (notice.isEmpty()) {
            QCOMPARE(m_prompter->boxes.size(), 0);
        } else {
            QCOMPARE(m_prompter->boxes.size(), 1);
            const BoxRequest &box = m_prompter->boxes.at(0);
            QCOMPARE(box.caption, QStringLiteral("提示"));
            QCOMPARE(box.text, notice);
            QCOMPARE(box.icon, rt::Icon::Exclamation);
            QCOMPARE(box.buttons, rt::Buttons::OK);
        }
        const QList<rt::OpenRequest> &r = rt::openRequests();
        // Guards first(), which may not be called on an empty list.
        QVERIFY(!r.isEmpty());
        const rt::OpenRequest &req = r.first();
        QCOMPARE(req.className, opens);
        if (how.startsWith("opensheet")) {
            QCOMPARE(req.how, QStringLiteral("opensheet"));
            QCOMPARE(req.parent, frame);
            // The fifth bar item, 窗口, is where the open sheets are listed.
            QCOMPARE(req.position, 5);
            QCOMPARE(req.arrangement, rt::Arrangement::Cascaded);
            // A working sheet gets "" as its parameter, the fallback sheet none at all.
            QCOMPARE(req.stringParm.isNull(), how == QLatin1String("opensheetnoparm"));
            // Holds for a null string and for ""; the comparison above tells the two apart.
            QVERIFY(req.stringParm.isEmpty());
            QCOMPARE(req.result, 1);
            QVERIFY(sheetClasses(frame).contains(opens));
            // The window has to keep the position it was opened with, not just the request.
            QCOMPARE(rt::openWindows(opens).last()->menuPosition(), 5);
        } else if (how == "openwithparm") {
            QCOMPARE(req.how, QStringLiteral("openwithparm"));
            QCOMPARE(req.objectParm, frame);
            // A window class not built yet opens nothing.
            QCOMPARE(req.result, rt::hasWindowClass(opens) ? 1 : -1);
        } else {
            QCOMPARE(req.how, QStringLiteral("open"));
            QCOMPARE(req.objectParm, nullptr);
            QCOMPARE(req.result, 1);
        }
        // One open per command, never two notices.
        QCOMPARE(r.size(), 1);
        // A stand-in says plainly that its function is not part of this system.
        if (outsideClasses.contains(opens)) {
            auto *notice = rt::openWindows(opens).last()->findChild<QLabel *>(QStringLiteral("st_notice"));
            QVERIFY(notice);
            QVERIFY2(notice->text().contains(QStringLiteral("不属于本系统")), qPrintable(notice->text()));
        }
        // Starts the toolbar pass without windows. The globals are not reset here; validState sets
        // all six that a setup can change, so nothing spoiled in the first pass reaches the
        // second.
        rt::endApplication();
        flush();
        rt::resetApplication();
    }
}

// Guards against a frame that copies the globals when it opens and then checks old values.
void tst_frame::checksReadTheCurrentGlobals()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    QAction *issue = menuAction(frame, "m_发票开具0");
    // init has left no segment chosen, so the first click is refused with a notice.
    issue->trigger();
    QCOMPARE(m_prompter->boxes.size(), 1);
    // Data entered meanwhile counts at the next click.
    validState();
    rt::clearOpenRequests();
    issue->trigger();
    // Still the one box from the first click: the second raised none.
    QCOMPARE(m_prompter->boxes.size(), 1);
    QCOMPARE(rt::openRequests().first().className, QStringLiteral("w_qorvi_fpkj"));
    // The sheet shows the opener's empty parameter through its own text.
    QVERIFY(rt::openWindows("w_qorvi_fpkj").size() == 1);
}

// Tries the command without a help file and then with one. The frame stays open in between, so the
// file has to be looked for at the click.
void tst_frame::helpCommand()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    // No help file: nothing of the application's own.
    menuAction(frame, "m_帮助f1")->trigger();
    QCOMPARE(m_prompter->boxes.size(), 0);
    QVERIFY(m_urls.isEmpty());

    QFile help(QDir(m_install->path()).filePath("help/help.chm"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    // The content does not matter, since the opener only notes the address.
    help.write("help");
    help.close();
    toolbarAction(frame, "m_帮助f1")->trigger();
    QCOMPARE(m_urls.size(), 1);
    QVERIFY(m_urls.at(0).toLocalFile().endsWith("/help/help.chm"));
    QCOMPARE(m_prompter->boxes.size(), 0);
    // Later tests share the directory and would otherwise find a help file there.
    QFile::remove(help.fileName());
}

// Uses real key events, because triggering the action would pass even if the shortcut were not
// connected.
void tst_frame::helpByF1()
{
    QFile help(QDir(m_install->path()).filePath("help/help.chm"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    frame->activateWindow();
    // Qt delivers shortcuts to the active window only, so the key must wait until the frame is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_F1);
    QCOMPARE(m_urls.size(), 1);
    // Also while a working sheet has the focus.
    menuAction(frame, "m_数据作废")->trigger();
    // The key goes to whichever widget has the focus, as it would from a keyboard, and to the
    // frame when none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame, Qt::Key_F1);
    QCOMPARE(m_urls.size(), 2);
    QFile::remove(help.fileName());
}

// Two open sheets must be listed under 窗口 and under no other bar item.
void tst_frame::windowList()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    menuAction(frame, "m_数据作废")->trigger();
    menuAction(frame, "m_数据交换")->trigger();
    // The drop-down is never shown in this test, so the list is brought up to date by a direct
    // call.
    rt::refreshWindowList(frame);
    QStringList listed;
    const QList<QAction *> actions = rt::dropDownOf(frame, 5)->actions();
    QCOMPARE(actions.first()->text(), QStringLiteral("工具条"));
    for (QAction *a : actions) {
        // Entries of the list are known by this property. Separators are left out whether they
        // carry it or not.
        if (a->property("rt_windowList").toBool() && !a->isSeparator())
            listed << a->text();
    }
    // Numbered from 1 in the order of opening, with the window titles and not the menu captions.
    // The background sheet does not appear and takes no number.
    QCOMPARE(listed, QStringList({ "1 作废已开发票", "2 数据备份与恢复" }));
    // Nothing is listed under the other bar items.
    for (int i : { 1, 2, 6 }) {
        for (QAction *a : rt::dropDownOf(frame, i)->actions())
            QVERIFY(!a->property("rt_windowList").toBool());
    }
}

void tst_frame::exitQuestion_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("退出 in the menu") << "menu";
    QTest::newRow("退出 on the toolbar") << "toolbar";
    QTest::newRow("close box") << "close";
}

// Takes each way out of the program twice: No must change nothing, Yes must close everything.
void tst_frame::exitQuestion()
{
    QFETCH(QString, way);
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    menuAction(frame, "m_数据作废")->trigger();
    menuAction(frame, "m_号码查询")->trigger();
    const QStringList sheets = sheetClasses(frame);
    // Two working sheets and the background sheet.
    QCOMPARE(sheets.size(), 3);
    const auto ask = [&] {
        if (way == "menu")
            menuAction(frame, "m_退出")->trigger();
        else if (way == "toolbar")
            toolbarAction(frame, "m_退出")->trigger();
        else
            frame->close();
        flush();
    };

    bool exitWhileAsked = true;
    // The callback runs while the question is up. exitWhileAsked starts as true, so the check
    // below also fails if the callback never ran. Answer 2 is No.
    m_prompter->answer(2, [&](const BoxRequest &) { exitWhileAsked = gb_exit; });
    ask();
    QCOMPARE(m_prompter->boxes.size(), 1);
    const BoxRequest &box = m_prompter->boxes.at(0);
    QCOMPARE(box.caption, QStringLiteral("确认"));
    QCOMPARE(box.text, QStringLiteral("是否退出本系统？"));
    QCOMPARE(box.icon, rt::Icon::Exclamation);
    QCOMPARE(box.buttons, rt::Buttons::YesNo);
    // Pressing Enter without reading the question therefore keeps the program open.
    QCOMPARE(box.defaultButton, 2);
    QVERIFY(!exitWhileAsked);
    // No: everything stays open and gb_exit is true again.
    QVERIFY(gb_exit);
    QCOMPARE(w_qorvi_main::instance(), frame);
    // Compares names and order, so a sheet that was closed and opened again elsewhere in the list
    // would be noticed.
    QCOMPARE(sheetClasses(frame), sheets);

    m_prompter->answer(1);
    ask();
    QTRY_VERIFY(rt::openWindows().isEmpty());
    // After Yes the flag stays false; only a refused exit sets it back.
    QVERIFY(!gb_exit);
}

// Yes to the question does not settle the exit: a sheet can still refuse to close.
void tst_frame::exitKeepsAskingWhenASheetStays()
{
    // The class is known to the framework by the name given to the base class, so it needs no
    // meta-object of its own; a local class could not have one.
    class w_stays : public rt::Window
    {
    public:
        w_stays()
            : rt::Window("w_stays")
        {
            setTitle("留");
        }
        // 1 refuses the close.
        long closequery() override { return 1; }
    };
    rt::registerWindowClass("w_stays", [] { return new w_stays; });
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    QCOMPARE(rt::openSheet("w_stays", frame, "", 5, rt::Arrangement::Original), 1);
    m_prompter->answer(1);
    menuAction(frame, "m_退出")->trigger();
    flush();
    // The frame stays with its sheet, and the windows that ask before closing ask again.
    QCOMPARE(w_qorvi_main::instance(), frame);
    // The flag is false while the question is asked, so it has to be set back when the close
    // fails. Otherwise the next attempt to leave would go through without a question.
    QVERIFY(gb_exit);
}

// Expected texts start with four blanks and the label. Dates and times are padded with zeros to
// two digits.
void tst_frame::statusBarTexts_data()
{
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // Sunday has its own row because QDate::dayOfWeek numbers it 7, not 0, and because its Chinese
    // name is 天 where the other days have a number.
    QTest::newRow("a Sunday") << QDateTime(QDate(2026, 12, 27), QTime(9, 5, 7))
                              << "    日期：2026年12月27日 星期天 Sunday"
                              << "    时间：09:05:07";
    // Shows the padding: 5 January becomes 01月05日 and midnight 00:00:00.
    QTest::newRow("2027-01-05, midnight")
        << QDateTime(QDate(2027, 1, 5), QTime(0, 0, 0)) << "    日期：2027年01月05日 星期二 Tuesday"
        << "    时间：00:00:00";
    QTest::newRow("last second of a day")
        << QDateTime(QDate(2026, 12, 25), QTime(23, 59, 59)) << "    日期：2026年12月25日 星期五 Friday"
        << "    时间：23:59:59";
    QTest::newRow("a Saturday") << QDateTime(QDate(2027, 1, 2), QTime(12, 0, 0))
                                << "    日期：2027年01月02日 星期六 Saturday"
                                << "    时间：12:00:00";
    QTest::newRow("a Monday") << QDateTime(QDate(2026, 12, 28), QTime(13, 1, 2))
                              << "    日期：2026年12月28日 星期一 Monday"
                              << "    时间：13:01:02";
}

// Checks the two text functions on their own, then that the sheet puts their results into its
// fields.
void tst_frame::statusBarTexts()
{
    QFETCH(QDateTime, at);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QCOMPARE(w_qorvi_back::dateText(at.date()), date);
    QCOMPARE(w_qorvi_back::timeText(at.time()), time);

    // The sheet writes the same texts from its clock.
    w_qorvi_back::setClock([at] { return at; });
    // Opened after the clock is set, since the fields are read right after opening, without
    // waiting for a tick. The clock holds its own copy of the time, because it stays installed
    // until the next init, when this function's variables are gone.
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    rt::dw::Control *bar = backSheet(frame)->dw_status_bar;
    QCOMPARE(bar->getItemString(1, "sysdate"), date);
    QCOMPARE(bar->getItemString(1, "systime"), time);
}

void tst_frame::statusBarFields()
{
    // The names are set first, because the sheet fills these two fields when it opens.
    gs_xhdw_mc = QStringLiteral("甲乙汽车销售公司");
    gs_yh_mc = QStringLiteral("张三");
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    rt::dw::Control *bar = backSheet(frame)->dw_status_bar;
    QCOMPARE(bar->rowCount(), 1);
    QCOMPARE(bar->getItemString(1, "department"), QStringLiteral("    单位：甲乙汽车销售公司"));
    QCOMPARE(bar->getItemString(1, "user"), QStringLiteral("    操作员：张三"));
    QCOMPARE(bar->getItemString(1, "other"), QStringLiteral("    甲式凭单开票开票软件主界面"));
    QCOMPARE(bar->describe("Layout.ReadOnly").toLower(), QStringLiteral("yes"));
    // One second, so that the clock in the bar keeps moving.
    QCOMPARE(backSheet(frame)->timerInterval(), 1.0);

    // No seller or user name: the prefixes alone.
    rt::endApplication();
    flush();
    rt::resetApplication();
    // clear() and QString() both leave a null string. Joined to the label, a null name must not
    // swallow the label.
    gs_xhdw_mc.clear();
    gs_yh_mc = QString();
    frame = openFrame();
    bar = backSheet(frame)->dw_status_bar;
    QCOMPARE(bar->getItemString(1, "department"), QStringLiteral("    单位："));
    QCOMPARE(bar->getItemString(1, "user"), QStringLiteral("    操作员："));
}

// Follows the title through the opening of sheets, a failed check and a change of the active
// sheet.
void tst_frame::pageTitleFollowsTheTopSheet()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    w_qorvi_back *back = backSheet(frame);
    // With no working sheet open, the background sheet yields the main title.
    QCOMPARE(back->wf_page(), QStringLiteral("甲式凭单开票开票软件主界面"));
    validState();
    menuAction(frame, "m_发票开具0")->trigger();
    QCOMPARE(back->wf_page(), QStringLiteral("甲式凭单开具"));
    // wf_page only works the title out. A tick copies it to gs_windowname and from there into the
    // field, so calling timer() directly saves waiting for one.
    back->timer();
    QCOMPARE(gs_windowname, QStringLiteral("甲式凭单开具"));
    QCOMPARE(back->dw_status_bar->getItemString(1, "other"), QStringLiteral("    甲式凭单开具"));
    menuAction(frame, "m_发票清单管理")->trigger();
    QCOMPARE(back->wf_page(), QStringLiteral("甲式凭单清单"));
    // Sheets without a slot of their own show the main title.
    menuAction(frame, "m_负数发票开具")->trigger();
    QCOMPARE(back->wf_page(), QStringLiteral("甲式凭单开票开票软件主界面"));
    // The common-information sheet after a failed check.
    gs_xzbz = QString();
    // The spoiled segment makes this command fall back to the common-information sheet, which then
    // is the top one and gives the title.
    menuAction(frame, "m_发票开具0")->trigger();
    QCOMPARE(back->wf_page(), QStringLiteral("常用信息管理"));
    // Bringing an older sheet forward.
    rt::Window *list = rt::openWindows("w_qorvi_list").first();
    // The client area activates the wrapper around a sheet, not the sheet itself, hence the parent
    // widget.
    frame->clientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(list->parentWidget()));
    QCOMPARE(back->wf_page(), QStringLiteral("甲式凭单清单"));
    // And the real timer writes it within a second.
    QTRY_COMPARE_WITH_TIMEOUT(back->dw_status_bar->getItemString(1, "other"), QStringLiteral("    甲式凭单清单"), 2000);
}

// While gb_response is true the name a dialog has put into gs_windowname wins over the page title.
void tst_frame::dialogTitleWhileResponse()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    w_qorvi_back *back = backSheet(frame);
    gb_response = true;
    gs_windowname = QStringLiteral("打印边界设置");
    // The tick must show the name as it is and not replace it with the result of wf_page.
    back->timer();
    QCOMPARE(back->dw_status_bar->getItemString(1, "other"), QStringLiteral("    打印边界设置"));
    // The dialog closes: empty name, response off; the next tick puts the page title back.
    gb_response = false;
    gs_windowname = QString("");
    // With the flag off again the tick overwrites the empty name, so a dialog does not have to
    // remember the earlier title.
    back->timer();
    QCOMPARE(gs_windowname, QStringLiteral("甲式凭单开票开票软件主界面"));
    QCOMPARE(back->dw_status_bar->getItemString(1, "other"), QStringLiteral("    甲式凭单开票开票软件主界面"));
}

void tst_frame::timerTicksUnderAModalDialog_data()
{
    QTest::addColumn<bool>("messageBox");
    QTest::newRow("dialog") << false;
    QTest::newRow("message box") << true;
}

// A modal window runs its own event loop. The sheet's timer must go on firing in it, or the bar
// would keep the old title and a standing clock.
void tst_frame::timerTicksUnderAModalDialog()
{
    QFETCH(bool, messageBox);
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    w_qorvi_back *back = backSheet(frame);
    // The starting value, which shows that the text read later was written by a tick.
    QCOMPARE(back->dw_status_bar->getItemString(1, "other"), QStringLiteral("    甲式凭单开票开票软件主界面"));
    gb_response = true;
    gs_windowname = QStringLiteral("工具条管理");
    QString seen;
    bool closed = false;
    if (messageBox) {
        // The real box, with its own event loop.
        rt::setPrompter(nullptr);
        // 2.5 seconds leave room for two ticks of the one-second timer. The text is read inside
        // the box's loop, and the box has to be closed here or messageBox would not return.
        QTimer::singleShot(2500, frame, [&] {
            seen = back->dw_status_bar->getItemString(1, "other");
            if (QWidget *box = QApplication::activeModalWidget()) {
                closed = true;
                box->close();
            }
        });
        // Closing a box that has only an OK button counts as pressing it.
        QCOMPARE(
            rt::messageBox(QStringLiteral("提示"), QStringLiteral("请稍候"), rt::Icon::Information, rt::Buttons::OK),
            1);
        // Boxes raised from here on, also during cleanup, must go to the script again.
        rt::setPrompter(m_prompter.get());
    } else {
        QDialog dialog(frame);
        // The dialog is the timer's context, so the callback cannot run once the dialog is gone.
        QTimer::singleShot(2500, &dialog, [&] {
            seen = back->dw_status_bar->getItemString(1, "other");
            closed = true;
            dialog.accept();
        });
        dialog.exec();
    }
    // Tells an early return of the dialog from one brought about by the timer.
    QVERIFY(closed);
    QCOMPARE(seen, QStringLiteral("    工具条管理"));
}

// The background sheet may become the active one, but it must stay at the bottom of the stack.
void tst_frame::backgroundStaysBehind()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    menuAction(frame, "m_数据作废")->trigger();
    rt::Window *sheet = rt::openWindows("w_qorvi_fpsjzf").first();
    sheet->closeWindow();
    flush();
    // The background sheet is active now, and a sheet opened later still stands in front of it.
    menuAction(frame, "m_号码查询")->trigger();
    // StackingOrder goes from the back to the front, so first() is the rearmost sheet and last()
    // the one on top.
    const QList<QMdiSubWindow *> stack = frame->clientArea()->subWindowList(QMdiArea::StackingOrder);
    QCOMPARE(qobject_cast<rt::Window *>(stack.first()->widget())->className(), QStringLiteral("w_qorvi_back"));
    QCOMPARE(qobject_cast<rt::Window *>(stack.last()->widget())->className(), QStringLiteral("w_qorvi_fpdmcx"));
    // Activating the background sheet does not bring it forward.
    w_qorvi_back *back = backSheet(frame);
    frame->clientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(back->parentWidget()));
    flush();
    // Read after the flush, so that a change of order made by a later event would be caught as
    // well.
    QCOMPARE(frame->clientArea()->subWindowList(QMdiArea::StackingOrder).first()->widget(), back);

    // Resizing keeps the field row at the bottom of the client area and the picture filling it.
    frame->showNormal();
    // The frame opened maximized and is put back to normal above, so that this size takes effect.
    frame->resize(900, 600);
    // The layout follows the new size through events, so these sizes are retried.
    QTRY_COMPARE(back->parentWidget()->size(), frame->clientArea()->viewport()->size());
    QTRY_COMPARE(back->canvas()->height(), back->height());
    // The row starts 80 layout units above the bottom. 640 pixels are 2560 units, four to a pixel,
    // so a canvas 400 pixels high is 1600 units and the row starts at 1520 units, which is 380
    // pixels.
    QTRY_COMPARE(back->dw_status_bar->y(), rt::units::toPixelsY(rt::units::toUnitsY(back->canvas()->height()) - 80));
    // 64 units are 16 pixels: in the same example the row ends at 396 and stays inside the 400.
    QVERIFY(back->dw_status_bar->y() + rt::units::toPixelsY(64) <= back->canvas()->height());
    QCOMPARE(back->p_back->size(), back->parentWidget()->size());
}

// Checks the field layout by itself, without frame or sheet.
void tst_frame::statusBarLayout()
{
    rt::dw::Control control;
    QCOMPARE(control.setDataObject("d_status_bar"), 1);
    QCOMPARE(control.rowCount(), 0);
    QCOMPARE(control.definition().columns.size(), 5);
    for (const auto &c : control.definition().columns) {
        // The width is the room for text in bytes, not a size on the screen.
        QCOMPARE(c.width, 100);
        // Neither the columns nor the layout refer to a database, so a row exists only after
        // insertRow.
        QVERIFY(c.dbName.isEmpty());
    }
    QVERIFY(control.definition().sql.isEmpty());
    // 0 appends a row; the result is the number of the new row, counted from 1.
    QCOMPARE(control.insertRow(0), 1L);
    for (const char *c : { "department", "user", "sysdate", "systime", "other" })
        QCOMPARE(control.setItem(1, c, QStringLiteral("x")), 1);
    QCOMPARE(control.setItem(1, "user", QStringLiteral("    操作员：李四")), 1);
    // Writing one field must leave its neighbours alone.
    QCOMPARE(control.getItemString(1, "department"), QStringLiteral("x"));
    QCOMPARE(control.getItemString(1, "user"), QStringLiteral("    操作员：李四"));
    // 100 bytes fit whole.
    const QString hundred = QStringLiteral("    单位：") + QString(45, QChar(0x4E2D));
    // Four blanks and three double-byte characters make 10 bytes and the 45 characters after them
    // 90, together exactly the column's 100.
    QCOMPARE(control.setItem(1, "department", hundred), 1);
    QCOMPARE(control.getItemString(1, "department"), hundred);
    // The labels lie far below the row.
    for (const char *l : { "department_t", "user_t", "sysdate_t", "systime_t", "other_t" }) {
        const rt::dw::Object *o = control.object(l);
        QVERIFY(o);
        QVERIFY(o->y >= 976);
    }
    QCOMPARE(control.object("p_2")->x, 978);
    QCOMPARE(control.object("other")->x + control.object("other")->width, 4955);
}

// Each field holds a nine-point CJK line whole inside its border, within the strip of the bar that shows, and its
// text keeps clear of its picture.
void tst_frame::statusBarShowsItsTextsWhole()
{
    // Real names fill the fields, so the picture checks below have text to look at.
    gs_xhdw_mc = QStringLiteral("甲乙汽车销售公司");
    gs_yh_mc = QStringLiteral("张三");
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    w_qorvi_back *back = backSheet(frame);
    rt::dw::Control *bar = back->dw_status_bar;
    QTRY_VERIFY(bar->isVisible());
    // Grabbed from the viewport, whose coordinates are the ones objectRect answers in.
    const QImage image = bar->viewport()->grab().toImage();
    // The control may reach below the canvas. Only the part from its top edge to the canvas bottom
    // can be seen.
    const int shown = back->canvas()->height() - bar->y();
    // Each field with the picture that stands to its left.
    const char *const fields[][2] = { { "department", "p_1" }, { "user", "p_2" }, { "sysdate", "p_3" },
        { "systime", "p_4" }, { "other", "p_5" } };
    for (const auto &f : fields) {
        const rt::dw::Object *o = bar->object(f[0]);
        QVERIFY(o);
        const QRect box = bar->objectRect(f[0], 1);
        // Two pixels come off for the border, one at the top and one at the bottom. The line
        // height is taken from the field's own font.
        QVERIFY2(box.height() - 2 >= QFontMetrics(rt::font(o->fontFace, o->fontPoints)).height(), f[0]);
        QVERIFY2(box.bottom() < shown, f[0]);
        const QRect picture = bar->objectRect(f[1], 1);
        // The three pixel columns to the right of the picture must be light, a grey above 160; a
        // darker pixel would be text running into the picture. The first and last rows of the box
        // are left out because of its border.
        for (int x = picture.right() + 1; x <= picture.right() + 3; ++x)
            for (int y = box.top() + 1; y < box.bottom(); ++y)
                QVERIFY2(
                    qGray(image.pixel(x, y)) > 160, qPrintable(QStringLiteral("%1 at %2,%3").arg(f[0]).arg(x).arg(y)));
    }
}

void tst_frame::toolbarIndexes()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    // Entries can be null, because a caller's list may contain nulls, as in toolbarIndexEdges.
    QList<std::optional<qint16>> indexes;
    // The function adds the bar numbers it finds to the list and returns the length of the list.
    QCOMPARE(f_get_toolbar_indexes(rt::menuOf(frame), indexes), qint16(1));
    QCOMPARE(indexes.size(), 1);
    QCOMPARE(*indexes.at(0), qint16(1));
    // Again with the same array: nothing new.
    QCOMPARE(f_get_toolbar_indexes(rt::menuOf(frame), indexes), qint16(1));
}

// Builds small menus by hand to separate the cases. The items belong to their menu and are deleted
// with it.
void tst_frame::toolbarIndexEdges()
{
    rt::Menu menu("m_t");
    auto *a = new rt::MenuItem("a", &menu);
    a->toolbaritemname = "Table!";
    a->toolbaritembarindex = 0; // not counted ...
    auto *a1 = new rt::MenuItem("a1", a);
    a1->toolbaritemname = "Print!";
    a1->toolbaritembarindex = 3; // ... its children are
    auto *b = new rt::MenuItem("b", &menu);
    b->toolbaritembarindex = 2; // no picture: not counted
    auto *c = new rt::MenuItem("c", &menu);
    c->toolbaritemname = "Help!";
    c->toolbaritembarindex = 1;

    // Of this menu only the 3 of a1 is added: the 0 of a and the item b without a picture do not
    // count, and the 1 of c is already in the list. Three entries become four.
    QList<std::optional<qint16>> indexes { qint16(1), std::nullopt, qint16(1) };
    // The caller's entries stay, repeats and nulls included; only 3 is new.
    QCOMPARE(f_get_toolbar_indexes(&menu, indexes), qint16(4));
    QCOMPARE(indexes.size(), 4);
    QCOMPARE(*indexes.at(3), qint16(3));
    // The null must come back as null and not be turned into a number.
    QVERIFY(!indexes.at(1));

    rt::Menu empty("m_e");
    new rt::MenuItem("x", &empty);
    QList<std::optional<qint16>> none;
    // An item without a picture adds no number, so the list stays empty and the result is 0.
    QCOMPARE(f_get_toolbar_indexes(&empty, none), qint16(0));
    QVERIFY(none.isEmpty());
}

// Walks the real menu. Items with a toolbar picture are registered from top to bottom, each item
// before the next branch, and numbered from 0.
void tst_frame::coolmenuRegistersInTreeOrder()
{
    uo_coolmenu cool;
    QCOMPARE(cool.of_setmenu("m_qorvi_menu"), uo_coolmenu::success);
    // The count of registered entries. 关于 has no button and is not among them.
    QCOMPARE(cool.ii_index, qint16(16));
    const QStringList captions(
        { "发票开具", "负数发票开具", "作废已开发票", "作废未开发票", "备份与恢复", "打印设置", "退出", "号码查询",
            "日期查询", "开票人查询", "组合查询", "日期统计", "常用信息管理", "发票清单管理", "工具条", "帮助\tF1" });
    QCOMPARE(QStringList(cool.istr_menudata.as_menutext), captions);
    // Text and picture number of an entry share one index in two lists, and the library must give
    // the same number for the caption.
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(cool.istr_menudata.ai_imageid.at(i), qint16(i));
        QCOMPARE(coolmenu::imageIdOf(captions.at(i)), i);
    }
    // Stock names go to the library unchanged.
    QCOMPARE(coolmenu::images().first(), QStringLiteral("Table!"));
    QCOMPARE(coolmenu::images().size(), 16);
    // A second walk of the same menu adds nothing.
    QCOMPARE(cool.of_setmenu("m_qorvi_menu"), uo_coolmenu::success);
    QCOMPARE(cool.ii_index, qint16(16));
    QCOMPARE(coolmenu::images().size(), 16);
    // A name of no menu class fails before anything is registered.
    QCOMPARE(cool.of_setmenu("m_none"), uo_coolmenu::failure);
    QCOMPARE(cool.of_setmenu(QString()), uo_coolmenu::failure);
}

// Uses a menu in which each item shows another reason for being registered, skipped or refused.
void tst_frame::coolmenuFailuresAndSkips()
{
    // Registered under a name of its own, since the registration lasts for the rest of the run.
    rt::registerMenuClass("m_cool_test", [] {
        auto *m = new rt::Menu("m_cool_test");
        const auto add = [](rt::MenuItem *parent, const QString &name, const QString &text, const QString &pic) {
            auto *i = new rt::MenuItem(name, parent);
            i->text = text;
            i->toolbaritemname = pic;
            return i;
        };
        add(m, "a", "甲", "Table!");
        add(m, "b", "乙", "Print!");
        rt::MenuItem *c = add(m, "c", "丙", "Help!"); // refused: its child is not walked
        add(c, "c1", "丙一", "Exit!");
        add(m, "d", "丁", "Sort!"); // gets number 2
        rt::MenuItem *e = add(m, "e", "甲", "Table!"); // same caption and picture: skipped with its child
        add(e, "e1", "戊", "Count!");
        add(m, "f", "己", "Table!"); // same picture, other caption: a second number
        rt::MenuItem *g = add(m, "g", "庚", ".\\image\\pic.gif"); // picture files are not added
        add(g, "g1", "庚一", "Query!");
        rt::MenuItem *h = add(m, "h", "辛", "Custom044!"); // hidden button, with visible-only on
        h->toolbaritemvisible = false;
        add(h, "h1", "辛一", "Custom080!");
        add(m, "sep", "-", "Custom092!");
        return m;
    });
    uo_coolmenu cool;
    // Makes the library turn this picture down, as it would one that it cannot find.
    coolmenu::setRefused("Help!");
    cool.of_toolbarvisibleonly(true);
    QCOMPARE(cool.of_setmenu("m_cool_test"), uo_coolmenu::success);
    // a, b, d and f remain, numbered 0 to 3. The refused item uses up no number, so 丁 follows 乙
    // directly, and the children of the items passed over are missing too.
    QCOMPARE(QStringList(cool.istr_menudata.as_menutext), QStringList({ "甲", "乙", "丁", "己" }));
    QCOMPARE(cool.istr_menudata.ai_imageid, QList<qint16>({ 0, 1, 2, 3 }));
    // Only the refused picture raises a box; the other items are passed over silently.
    QCOMPARE(m_prompter->boxes.size(), 1);
    QCOMPARE(m_prompter->boxes.at(0).caption, QStringLiteral("CoolManager"));
    QCOMPARE(m_prompter->boxes.at(0).text, QStringLiteral("Adding Bitmaps. Cannot locate: 'Help!"));
    QCOMPARE(m_prompter->boxes.at(0).icon, rt::Icon::Information);
    QCOMPARE(m_prompter->boxes.at(0).buttons, rt::Buttons::OK);

    // Visible-only off: the hidden button and its child are registered on the next walk.
    cool.of_toolbarvisibleonly(false);
    coolmenu::setRefused(QString());
    cool.of_setmenu("m_cool_test");
    // The four known entries keep their places and the newly accepted ones follow in menu order: 丙
    // is 4, 丙一 5, 辛 6 and 辛一 7. The repeated 甲, the picture file, their children and the separator
    // still stay out.
    QCOMPARE(QStringList(cool.istr_menudata.as_menutext),
        QStringList({ "甲", "乙", "丁", "己", "丙", "丙一", "辛", "辛一" }));
    QCOMPARE(cool.istr_menudata.ai_imageid.last(), qint16(7));
}

void tst_frame::coolmenuOnAWindow()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    {
        // Lives in an inner block so that its destructor has run before the last checks.
        uo_coolmenu cool;
        rt::Window *requestor = frame;
        QCOMPARE(cool.of_setrequestor(requestor), uo_coolmenu::success);
        QCOMPARE(coolmenu::installedWindow(), rt::handle(frame));
        cool.of_setmenu("m_qorvi_menu");
        // of_setmenu gets only a class name, yet the actions of the frame's own menu must receive
        // the pictures.
        QVERIFY(!menuAction(frame, "m_发票开具0")->icon().isNull());
        // An item without a toolbar picture gets no icon.
        QVERIFY(menuAction(frame, "m_关于")->icon().isNull());
        cool.of_setbuttonon(true);
        QVERIFY(coolmenu::buttonOn());
        cool.of_setbuttonon(false);
        QVERIFY(!coolmenu::buttonOn());
    }
    // Destroying the object detaches the library.
    QCOMPARE(coolmenu::installedWindow(), 0u);
    // The pictures go away with the object, so no action keeps an icon from it.
    QVERIFY(menuAction(frame, "m_发票开具0")->icon().isNull());
}

void tst_frame::aboutWindow()
{
    // The picture's folder is "image"; the path asks for "\Image\icon.gif".
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    rt::clearOpenRequests();
    menuAction(frame, "m_关于")->trigger();
    // Not modal: the command has returned and the window is open.
    QCOMPARE(rt::openRequests().size(), 1);
    // value(0) gives a null pointer on an empty list, which the next line reports; at(0) would
    // abort the run.
    auto *about = qobject_cast<w_qorvi_about *>(rt::openWindows("w_qorvi_about").value(0));
    QVERIFY(about);
    QVERIFY(!about->isModal());
    QCOMPARE(about->windowTitle(), QStringLiteral("关于"));
    // The name keeps its backslashes and capital letter as written. The check that follows shows
    // that the picture is found all the same, though the folder is called "image".
    QCOMPARE(about->p_about->pictureName(), gs_sysdir + QStringLiteral("\\Image\\icon.gif"));
    QVERIFY(!about->p_about->pixmap().isNull());
    QCOMPARE(about->st_1->text(), QStringLiteral("甲式凭单"));
    QVERIFY(about->hasClientEdge());
    // Every text shows whole in its box.
    for (QLabel *t : std::initializer_list<QLabel *> { about->st_1, about->st_2, about->st_3 }) {
        // Compares the width of the text in the label's own font with the room inside the label,
        // so a longer text or a wider font is noticed.
        QVERIFY2(
            QFontMetrics(t->font()).horizontalAdvance(t->text()) <= t->contentsRect().width(), qPrintable(t->text()));
    }

    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The screen size is narrowed to 16 bits, as placement() is given it in aboutPlacement.
    const int w = qint16(rt::units::toUnitsX(screen.width()));
    const int h = qint16(rt::units::toUnitsY(screen.height()));
    const QPoint at = w_qorvi_about::placement(w, h, about->widthUnits(), about->heightUnits());
    // Positions go through whole pixels.
    QCOMPARE(about->xUnits(), rt::units::toUnitsX(rt::units::toPixelsX(at.x())));
    QCOMPARE(about->yUnits(), rt::units::toUnitsY(rt::units::toPixelsY(at.y())));
    // Painting has to be on once the window is open, or it would stay blank.
    QVERIFY(about->updatesEnabled());
    QVERIFY(QTest::qWaitForWindowExposed(about));
    // Eight pixels more on every side bring the window's border into the picture.
    QVERIFY(screenshot::shoot(about, screenshot::folder(), "about.png", about->frameGeometry().adjusted(-8, -8, 8, 8)));
}

void tst_frame::aboutWithoutEnvironment()
{
    // A reader that returns false makes the screen size unavailable.
    rt::setDisplayReader([](int *, int *) { return false; });
    QCOMPARE(rt::open("w_qorvi_about"), 1);
    // Put back before the checks, because a failed check returns at once and would leave the
    // reader in place for later tests.
    rt::setDisplayReader(nullptr);
    QCOMPARE(m_prompter->boxes.size(), 1);
    QCOMPARE(m_prompter->boxes.at(0).caption, QStringLiteral("环境"));
    QCOMPARE(m_prompter->boxes.at(0).text, QStringLiteral("不能得到环境参数!"));
    QCOMPARE(m_prompter->boxes.at(0).icon, rt::Icon::Information);
    QCOMPARE(m_prompter->boxes.at(0).buttons, rt::Buttons::OK);
    // Open where the centring put it, with the designed picture.
    auto *about = qobject_cast<w_qorvi_about *>(rt::openWindows("w_qorvi_about").value(0));
    QVERIFY(about);
    // The path built from gs_sysdir is not used in this case; the picture from the window's design
    // stays and must be found by its relative name.
    QCOMPARE(about->p_about->pictureName(), QStringLiteral(".\\image\\icon.gif"));
    QVERIFY(!about->p_about->pixmap().isNull());
    QVERIFY(about->updatesEnabled());
}

void tst_frame::aboutOnAGivenScreen()
{
    // 800 x 640 pixels are 3657 x 2560 layout units.
    rt::setDisplayReader([](int *w, int *h) {
        *w = 800;
        *h = 640;
        return true;
    });
    // The reader is asked while the window opens, so it can be put back right after this line.
    QCOMPARE(rt::open("w_qorvi_about"), 1);
    rt::setDisplayReader(nullptr);
    auto *about = qobject_cast<w_qorvi_about *>(rt::openWindows("w_qorvi_about").value(0));
    QVERIFY(about);
    QCOMPARE(rt::units::toUnitsX(800), 3657);
    // 1158 and 184 are the first row of aboutPlacement_data. The way through pixels and back is
    // needed because a window stands on whole pixels.
    QCOMPARE(about->xUnits(), rt::units::toUnitsX(rt::units::toPixelsX(1158)));
    QCOMPARE(about->yUnits(), rt::units::toUnitsY(rt::units::toPixelsY(184)));
}

void tst_frame::aboutPlacement_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QPoint>("at");
    // The rows fit half the free width less 10 and a tenth of the free height less 2: (3657 -
    // 1321) / 2 - 10 = 1158, and (2560 - 692) / 10 - 2 = 184.8, cut to 184.
    QTest::newRow("3657 x 2560") << 3657 << 2560 << QPoint(1158, 184);
    // One unit more of width gives 1158.5; the fraction is dropped, not rounded up.
    QTest::newRow("3658 wide: 1158.5") << 3658 << 2560 << QPoint(1158, 184);
    // Negative results are kept and cut toward zero: -170.5 becomes -170 and -11.2 becomes -11.
    QTest::newRow("screen smaller than the window") << 1000 << 600 << QPoint(-170, -11);
}

void tst_frame::aboutPlacement()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QPoint, at);
    // 1321 by 692 is the size of the window in layout units.
    QCOMPARE(w_qorvi_about::placement(qint16(w), qint16(h), 1321, 692), at);
}

void tst_frame::commonInformationButtons_data()
{
    QTest::addColumn<QString>("lx");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("管理员") << "1" << true;
    QTest::newRow("开票员") << "2" << false;
}

void tst_frame::commonInformationButtons()
{
    QFETCH(QString, lx);
    QFETCH(bool, enabled);
    // Set before the window opens, since the buttons are checked as soon as it is up.
    gs_yh_lx = lx;
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    menuAction(frame, "m_常用信息管理")->trigger();
    auto *window = qobject_cast<w_qorvi_cyxxgl *>(rt::openWindows("w_qorvi_cyxxgl").value(0));
    QVERIFY(window);
    QCOMPARE(window->cb_yhgl->isEnabled(), enabled);
    QCOMPARE(window->cb_rzgl->isEnabled(), enabled);
    // Drops the requests for the frame, its sheet and this window, so that only the button presses
    // are counted.
    rt::clearOpenRequests();
    // Sent as mouse events, so a disabled button ignores them just as it would a user's click.
    QTest::mouseClick(window->cb_yhgl, Qt::LeftButton);
    QTest::mouseClick(window->cb_rzgl, Qt::LeftButton);
    QStringList asked;
    for (const rt::OpenRequest &r : rt::openRequests())
        asked << r.className;
    QCOMPARE(asked, enabled ? QStringList({ "w_xtgl_yhxx", "w_xtgl_rzgl" }) : QStringList());
}

// An item starting with "cb_" is a button in the common-information window, any other a menu item.
void tst_frame::secondPressBringsTheWindowForward_data()
{
    QTest::addColumn<QString>("item"); // pressed twice, another window brought up between the presses
    QTest::addColumn<QString>("opens");
    QTest::newRow("working sheet") << "m_号码查询"
                                   << "w_qorvi_fpdmcx";
    QTest::newRow("issuing sheet") << "m_发票开具0"
                                   << "w_qorvi_fpkj";
    QTest::newRow("common information") << "m_常用信息管理"
                                        << "w_qorvi_cyxxgl";
    // Here the common-information window is already open when the check fails, so the fallback
    // must use it and not open another.
    QTest::newRow("fallback to the open common information") << "m_纸张作废"
                                                             << "w_qorvi_cyxxgl";
    QTest::newRow("about") << "m_关于"
                           << "w_qorvi_about";
    QTest::newRow("用户管理 from 常用信息管理") << "cb_yhgl"
                                                << "w_xtgl_yhxx";
    QTest::newRow("日志管理 from 常用信息管理") << "cb_rzgl"
                                                << "w_xtgl_rzgl";
}

void tst_frame::secondPressBringsTheWindowForward()
{
    QFETCH(QString, item);
    QFETCH(QString, opens);
    // This user type enables the two buttons that some rows press.
    gs_yh_lx = "1";
    gs_xzbz = "1";
    // Enough for the issuing sheet. gs_jdhm is not set, so m_纸张作废 fails its number check and takes
    // the fallback.
    gs_jddm = "123456789012";
    gs_xhdw_dm = "1";
    gs_zgswjg_dm = "1";
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    w_qorvi_cyxxgl *cyxxgl = nullptr;
    // The button rows need the window to press in, the fallback row needs it open beforehand.
    if (item.startsWith("cb_") || item == "m_纸张作废") {
        menuAction(frame, "m_常用信息管理")->trigger();
        cyxxgl = qobject_cast<w_qorvi_cyxxgl *>(rt::openWindows("w_qorvi_cyxxgl").value(0));
        QVERIFY(cyxxgl);
    }
    auto press = [&] {
        if (item == "cb_yhgl")
            QTest::mouseClick(cyxxgl->cb_yhgl, Qt::LeftButton);
        else if (item == "cb_rzgl")
            QTest::mouseClick(cyxxgl->cb_rzgl, Qt::LeftButton);
        else
            menuAction(frame, item)->trigger();
    };
    press();
    const QList<rt::Window *> first = rt::openWindows(opens);
    // For the fallback row this is the window opened above: already the first press must not add a
    // second.
    QCOMPARE(first.size(), 1);
    rt::Window *w = first.first();
    // Something else comes to the front meanwhile: another sheet, and another program's window. (Not the frame:
    // on an X display the frame keeps the activation with the window it owns.)
    menuAction(frame, "m_日期查询")->trigger();
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    // Waits until the other window really is active, or the last check could pass without the
    // press having done anything.
    QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);
    rt::clearOpenRequests();
    press();
    flush();
    // The same pointers, so the window was neither replaced nor doubled.
    QCOMPARE(rt::openWindows(opens), first);
    // An open window is brought forward without being asked for again.
    QVERIFY(rt::openRequests().isEmpty());
    // A sheet comes to the front inside the frame, so the frame is asked; any other window has to
    // become the active window itself.
    if (w->kind() == rt::WindowKind::Sheet)
        QCOMPARE(frame->activeSheet(), w);
    else
        QTRY_COMPARE(QApplication::activeWindow(), w);
}

void tst_frame::sheetsFromTheMenuCascade()
{
    w_qorvi_main *frame = openFrame();
    QVERIFY(frame);
    // A window manager maximizes the frame a moment after it opens; sheets cascade over its full client area.
    QTRY_VERIFY(frame->width() >= frame->screen()->availableGeometry().width() - 16);
    QList<QPoint> places;
    for (const char *item : { "m_号码查询", "m_日期查询", "m_开票人查询" }) {
        menuAction(frame, item)->trigger();
        // The position belongs to the wrapper in the client area; the sheet's own position is
        // relative to that wrapper.
        places << frame->activeSheet()->parentWidget()->pos();
    }
    // The step is measured, not assumed, since it can depend on the style. Only its regularity is
    // checked.
    const int step = places[1].x();
    // Without this, three sheets on the same spot would satisfy the comparison.
    QVERIFY(step > 0);
    // The first working sheet starts in the corner, so the background sheet takes no place in the
    // cascade.
    QCOMPARE(places, (QList<QPoint> { { 0, 0 }, { step, step }, { 2 * step, 2 * step } }));
}

// The generated main() creates the QApplication that widgets need. The class with Q_OBJECT is
// declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_frame)
#include "tst_frame.moc"
