#include "globals/globals.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/tooltip.h"
#include "runtime/ui/window.h"
#include "shared/objects/uo_tooltip.h"
#include "windows/kit/tooltiprelay.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

namespace {

// A window holding its tooltip object, as the system's windows do: tools registered in the open event,
// the relay on each of them; st_plain carries a tag but is not registered.
class w_kit_tips : public rt::Window
{
public:
    w_kit_tips()
        : rt::Window(QStringLiteral("w_kit_tips"))
    {
        setDesignSize(1600, 800);
    }
    void create() override
    {
        sle_1 = rt::make<rt::SingleLineEdit>(this, { "sle_1", "", "请输入用户ID！", 50, 40, 600, 80, 10 });
        cb_1 = rt::make<rt::CommandButton>(this, { "cb_1", "确定", "进入系统！", 50, 200, 300, 100, 20 });
        st_plain = rt::make<rt::StaticText>(this, { "st_plain", "说明", "不登记", 50, 400, 300, 72 });
        for (QWidget *w : std::initializer_list<QWidget *> { sle_1, cb_1 })
            kit::attach<kit::TooltipRelay>(w, &iuo_tooltip);
    }
    long open() override
    {
        for (QWidget *w : std::initializer_list<QWidget *> { sle_1, cb_1 })
            iuo_tooltip.of_addtool(w, rt::tagOf(w), 0);
        iuo_tooltip.hwndtt()->setDelays(0, 5000, 0);
        return 0;
    }
    uo_tooltip iuo_tooltip;
    rt::SingleLineEdit *sle_1 = nullptr;
    rt::CommandButton *cb_1 = nullptr;
    rt::StaticText *st_plain = nullptr;
};

void moveOver(QWidget *w, QPoint at = { 5, 5 })
{
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class tst_tooltip : public QObject
{
    Q_OBJECT
private:
    QWidget m_host;
    QList<QWidget *> m_controls;

    QWidget *newControl()
    {
        auto *w = new QWidget(&m_host);
        w->resize(100, 20);
        m_controls.append(w);
        return w;
    }

    w_kit_tips *openTips()
    {
        rt::Window *opened = nullptr;
        if (rt::open(QStringLiteral("w_kit_tips"), nullptr, &opened) != 1)
            return nullptr;
        return static_cast<w_kit_tips *>(opened);
    }

private Q_SLOTS:
    void initTestCase()
    {
        rt::registerWindowClass(QStringLiteral("w_kit_tips"), [] { return new w_kit_tips; });
    }
    void init()
    {
        rt::resetApplication();
        resetGlobals();
    }
    void cleanup()
    {
        qDeleteAll(m_controls);
        m_controls.clear();
        for (rt::Window *w : rt::openWindows())
            w->closeWindow();
        QCoreApplication::processEvents();
    }

    // Ids count from 1 in each object; a refused registration shows its box, returns -1 and uses its id up.
    void idsAndRefusal()
    {
        rt::ScriptedPrompter prompter;
        uo_tooltip tips;
        QCOMPARE(tips.of_addtool(newControl(), QStringLiteral("一"), 0), qint16(1));
        QCOMPARE(tips.of_addtool(nullptr, QStringLiteral("二"), 0), qint16(-1));
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes[0].caption, QStringLiteral("出错信息"));
        QCOMPARE(prompter.boxes[0].text, QStringLiteral("注册控件出错！"));
        QCOMPARE(prompter.boxes[0].icon, rt::Icon::StopSign);
        QCOMPARE(prompter.boxes[0].buttons, rt::Buttons::OK);
        QWidget *third = newControl();
        QCOMPARE(tips.of_addtool(third, QStringLiteral("三"), 0), qint16(3));
        QCOMPARE(tips.hwndtt()->toolText(third, 3), QStringLiteral("三"));
        QCOMPARE(tips.hwndtt()->toolRect(third, 3), QRect(0, 0, 100, 20));

        // Another object numbers its own tools, also for a control the first one knows.
        uo_tooltip other;
        QCOMPARE(other.of_addtool(third, QStringLiteral("另"), 0), qint16(1));
        QCOMPARE(other.hwndtt()->toolText(third, 1), QStringLiteral("另"));
        QCOMPARE(tips.hwndtt()->toolText(third, 3), QStringLiteral("三"));
        QCOMPARE(prompter.boxes.size(), 1);
    }

    void textCut_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("registered");
        const QString a80(80, QLatin1Char('a'));
        QTest::newRow("empty") << QString("") << QString("");
        QTest::newRow("exactly 80 bytes") << a80 << a80;
        QTest::newRow("81 bytes") << a80 + "b" << a80;
        QTest::newRow("40 Chinese characters") << QString(40, QChar(0x4E2D)) << QString(40, QChar(0x4E2D));
        QTest::newRow("a character across byte 80")
            << QString(79, QLatin1Char('a')) + QStringLiteral("中文") << QString(79, QLatin1Char('a'));
        QTest::newRow("a character ending at byte 80") << QString(78, QLatin1Char('a')) + QStringLiteral("中文")
                                                       << QString(78, QLatin1Char('a')) + QStringLiteral("中");
    }
    // The first 80 bytes of the tag, never half a character.
    void textCut()
    {
        QFETCH(QString, tag);
        QFETCH(QString, registered);
        uo_tooltip tips;
        QWidget *w = newControl();
        QCOMPARE(tips.of_addtool(w, tag, 0), qint16(1));
        QCOMPARE(tips.hwndtt()->toolText(w, 1), registered);
        QVERIFY(rt::gbk::length(tips.hwndtt()->toolText(w, 1)) <= 80);
    }

    // A new text keeps its first 255 bytes; a new area replaces the old one.
    void setTextAndRect()
    {
        uo_tooltip tips;
        QWidget *w = newControl();
        tips.of_addtool(w, QStringLiteral("旧"), 0);
        tips.of_settiptext(w, 1, QString(300, QLatin1Char('x')));
        QCOMPARE(tips.hwndtt()->toolText(w, 1), QString(255, QLatin1Char('x')));
        tips.of_settiptext(w, 1, QString(253, QLatin1Char('x')) + QStringLiteral("中文"));
        QCOMPARE(tips.hwndtt()->toolText(w, 1), QString(253, QLatin1Char('x')) + QStringLiteral("中"));
        tips.of_settiptext(w, 1, QString(254, QLatin1Char('x')) + QStringLiteral("中"));
        QCOMPARE(tips.hwndtt()->toolText(w, 1), QString(254, QLatin1Char('x')));
        tips.of_updatetiprect(w, 1, 10, 2, 60, 18);
        QCOMPARE(tips.hwndtt()->toolRect(w, 1), QRect(QPoint(10, 2), QPoint(59, 17)));
        // An id the object never gave changes nothing.
        tips.of_settiptext(w, 7, QStringLiteral("无"));
        QVERIFY(!tips.hwndtt()->hasTool(w, 7));
    }

    // Tracking shows a tracking tool's tip; false and null both end it.
    void tracking()
    {
        uo_tooltip tips;
        QWidget *w = newControl();
        m_host.show();
        QCOMPARE(tips.of_addtool(w, QStringLiteral("跟踪"), uo_tooltip::ttf_track), qint16(1));
        tips.of_settipposition(20, 30);
        tips.of_settrack(w, 1, true);
        QVERIFY(tips.hwndtt()->isTipVisible());
        QCOMPARE(tips.hwndtt()->visibleText(), QStringLiteral("跟踪"));
        tips.of_settrack(w, 1, std::nullopt);
        QVERIFY(!tips.hwndtt()->isTipVisible());
        tips.of_settrack(w, 1, true);
        tips.of_settrack(w, 1, false);
        QVERIFY(!tips.hwndtt()->isTipVisible());
        m_host.hide();
    }

    // A destroyed control takes its tools with it.
    void destroyedControl()
    {
        uo_tooltip tips;
        QWidget *w = newControl();
        tips.of_addtool(w, QStringLiteral("一"), 0);
        QCOMPARE(tips.hwndtt()->toolCount(), 1);
        m_controls.removeOne(w);
        delete w;
        QCOMPARE(tips.hwndtt()->toolCount(), 0);
    }

    void relay_data()
    {
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("shows");
        QTest::newRow("on") << "1" << true;
        QTest::newRow("off") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null") << QString() << false;
        QTest::newRow("other") << "2" << false;
    }
    // A tip shows after a mouse move over a registered control only while gs_tooltip is "1".
    void relay()
    {
        QFETCH(QString, tooltip);
        QFETCH(bool, shows);
        gs_tooltip = tooltip;
        w_kit_tips *w = openTips();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->iuo_tooltip.hwndtt()->toolCount(), 2);
        moveOver(w->cb_1);
        if (shows) {
            QTRY_VERIFY(w->iuo_tooltip.hwndtt()->isTipVisible());
            QCOMPARE(w->iuo_tooltip.hwndtt()->visibleText(), QStringLiteral("进入系统！"));
            QCOMPARE(w->iuo_tooltip.hwndtt()->visibleControl(), w->cb_1);
        } else {
            QTest::qWait(50);
            QVERIFY(!w->iuo_tooltip.hwndtt()->isTipVisible());
        }
        // Nothing of it reaches Qt's own tooltip property.
        QVERIFY(w->cb_1->toolTip().isEmpty());
        QVERIFY(w->sle_1->toolTip().isEmpty());
    }

    // Switching off hides nothing by itself but stops the next tips; switching on brings them back at the
    // next move, without registering again.
    void switchingOffAndOn()
    {
        gs_tooltip = QStringLiteral("1");
        w_kit_tips *w = openTips();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        rt::Tooltip *tip = w->iuo_tooltip.hwndtt();
        moveOver(w->sle_1);
        QTRY_COMPARE(tip->visibleText(), QStringLiteral("请输入用户ID！"));
        gs_tooltip = QStringLiteral("0");
        moveOver(w->cb_1); // not relayed: the tip of sle_1 goes with the mouse's leaving only
        QTest::qWait(50);
        QVERIFY(tip->visibleControl() != w->cb_1);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w->sle_1, &leave);
        QVERIFY(!tip->isTipVisible());
        gs_tooltip = QStringLiteral("1");
        moveOver(w->cb_1);
        QTRY_COMPARE(tip->visibleText(), QStringLiteral("进入系统！"));
        // A control without a tool shows nothing even while tips are on.
        moveOver(w->st_plain);
        QTest::qWait(30);
        QCOMPARE(tip->visibleControl(), w->cb_1);
        QCOMPARE(tip->toolCount(), 2);
    }

    // The relay passes the mouse position as the message's long parameter: x low, y high.
    void relayParameters()
    {
        gs_tooltip = QStringLiteral("1");
        w_kit_tips *w = openTips();
        QVERIFY(w);
        moveOver(w->cb_1, QPoint(17, 9));
        QCOMPARE(rt::message().longParm, qlonglong((9 << 16) | 17));
        QCOMPARE(rt::message().wordParm, qulonglong(0));
    }

    // Where the screen shows no translucency the balloon is opaque and cut to its outline, so nothing of it
    // relies on see-through pixels (black on an X server without a compositing manager); the screen is asked
    // at every tip.
    void balloonOpaqueWithoutTranslucency()
    {
        gs_tooltip = QStringLiteral("1");
        w_kit_tips *w = openTips();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        rt::Tooltip *tip = w->iuo_tooltip.hwndtt();
        for (bool translucent : { true, false, true }) {
            rt::setTranslucencyProbe([translucent] { return translucent; });
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(w->cb_1, &leave);
            moveOver(w->cb_1);
            QTRY_VERIFY(tip->isTipVisible());
            QWidget *balloon = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("rt_tooltip_balloon") && top->isVisible())
                    balloon = top;
            QVERIFY(balloon);
            QCOMPARE(balloon->testAttribute(Qt::WA_TranslucentBackground), translucent);
            const QImage image = balloon->grab().toImage();
            const QPoint inside(balloon->width() / 2, 13); // in the padding above the text
            QCOMPARE(qAlpha(image.pixel(inside)), 255);
            if (translucent) {
                QVERIFY(balloon->mask().isEmpty());
                QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            } else {
                QVERIFY(balloon->mask().contains(inside));
                QVERIFY(!balloon->mask().contains(QPoint(0, 0))); // above the stem's side
                QVERIFY(!balloon->mask().contains(QPoint(balloon->width() - 1, balloon->height() - 1)));
                QCOMPARE(QColor(image.pixel(inside)), QColor(255, 255, 225));
            }
        }
        rt::setTranslucencyProbe({});
    }

    // Two windows at once: each its own tooltip object, ids from 1.
    void twoWindows()
    {
        w_kit_tips *a = openTips();
        w_kit_tips *b = openTips();
        QVERIFY(a && b && a != b);
        QVERIFY(a->iuo_tooltip.hwndtt() != b->iuo_tooltip.hwndtt());
        QVERIFY(a->iuo_tooltip.hwndtt()->hasTool(a->sle_1, 1));
        QVERIFY(b->iuo_tooltip.hwndtt()->hasTool(b->sle_1, 1));
        QVERIFY(!b->iuo_tooltip.hwndtt()->hasTool(a->sle_1, 1));
        QCOMPARE(a->iuo_tooltip.toolid(), 3);
        QCOMPARE(b->iuo_tooltip.toolid(), 3);
    }
};

QTEST_MAIN(tst_tooltip)
#include "tst_tooltip.moc"
