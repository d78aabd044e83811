#include "windows/kit/w_public_show.h"

#include "runtime/ui/controls.h"
#include "runtime/ui/units.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QtTest>

namespace {

// Counts the paint events of the popup's text, wherever it is made.
class TextPaints : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("st_1")
            && qobject_cast<w_public_show *>(static_cast<QWidget *>(watched)->window()))
            ++paints;
        return false;
    }
};

int popupsOnScreen()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<w_public_show *>(w) && w->isVisible())
            ++count;
    return count;
}

// A caller's window with an edit that has the focus.
struct Caller
{
    rt::Window window { QStringLiteral("w_caller") };
    QLineEdit *edit = nullptr;
    QLineEdit *other = nullptr;

    Caller()
    {
        window.setDesignSize(2000, 1200);
        edit = new QLineEdit(window.canvas());
        other = new QLineEdit(window.canvas());
        other->move(0, 40);
        window.show();
        window.activateWindow();
        edit->setFocus();
    }
};

} // namespace

class TestPublicShow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void showReturnsWithThePopupDrawn();
    void looksAsDesigned();
    void hideWithoutShowDoesNothing();
    void showTwiceHideOnceLeavesNone();
    void leavesActivationAndFocusToTheCaller();
    void userCannotCloseIt();
};

void TestPublicShow::cleanup()
{
    w_public_show::hidePopup();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestPublicShow::showReturnsWithThePopupDrawn()
{
    // The caller works without returning to the event loop: the text must be drawn when the show returns.
    TextPaints counter;
    qApp->installEventFilter(&counter);
    w_public_show::showPopup();
    const int paintsAtReturn = counter.paints;
    qApp->removeEventFilter(&counter);
    QPointer<w_public_show> popup = w_public_show::shown();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QVERIFY(popup->windowHandle() && popup->windowHandle()->isExposed());
    QVERIFY2(paintsAtReturn >= 1, "the text was not drawn when the show returned");

    w_public_show::hidePopup();
    QVERIFY(!popup->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!popup); // the window and its text are gone
}

void TestPublicShow::looksAsDesigned()
{
    w_public_show::showPopup();
    w_public_show *popup = w_public_show::shown();
    QVERIFY(popup);
    QCOMPARE(popup->className(), QStringLiteral("w_public_show"));
    QCOMPARE(popup->widthUnits(), 1102);
    QCOMPARE(popup->heightUnits(), 260);
    QVERIFY(popup->windowFlags() & Qt::FramelessWindowHint); // no title bar, no close box
    QVERIFY(!popup->isModal());
    QCOMPARE(popup->st_1->text(), QStringLiteral("正在处理数据请稍等！"));
    QCOMPARE(popup->st_1->objectName(), QStringLiteral("st_1"));
    QCOMPARE(popup->st_1->geometry(), rt::units::toPixels(183, 96, 782, 72));
    QVERIFY(popup->st_1->font().bold());
    QCOMPARE(popup->st_1->font().pointSize(), 12);
    QCOMPARE(popup->st_1->font().family(), rt::fontFamily(QStringLiteral("宋体")));
    QCOMPARE(popup->st_1->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    // The only control of the window.
    QCOMPARE(popup->canvas()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    // Centred on the screen.
    const QRect screen = popup->screen()->availableGeometry();
    QVERIFY(qAbs(popup->frameGeometry().center().x() - screen.center().x()) <= 2);
    QVERIFY(qAbs(popup->frameGeometry().center().y() - screen.center().y()) <= 2);
}

void TestPublicShow::hideWithoutShowDoesNothing()
{
    QVERIFY(!w_public_show::shown());
    w_public_show::hidePopup();
    w_public_show::hidePopup();
    QVERIFY(!w_public_show::shown());
    QCOMPARE(popupsOnScreen(), 0);
}

void TestPublicShow::showTwiceHideOnceLeavesNone()
{
    w_public_show::showPopup();
    QPointer<w_public_show> first = w_public_show::shown();
    w_public_show::showPopup();
    QCOMPARE(w_public_show::shown(), first.data()); // the same popup, no second one
    QCOMPARE(popupsOnScreen(), 1);
    w_public_show::hidePopup();
    QCOMPARE(popupsOnScreen(), 0);
    QVERIFY(!w_public_show::shown());
    // A show after the hide makes a new one at once, even before the old one is deleted.
    w_public_show::showPopup();
    QVERIFY(w_public_show::shown());
    QCOMPARE(popupsOnScreen(), 1);
}

void TestPublicShow::leavesActivationAndFocusToTheCaller()
{
    Caller caller;
    QVERIFY(QTest::qWaitForWindowActive(&caller.window));
    QCOMPARE(QApplication::focusWidget(), caller.edit);
    w_public_show::showPopup();
    QCOMPARE(QApplication::activeWindow(), &caller.window);
    QCOMPARE(QApplication::focusWidget(), caller.edit);
    // The caller may move the focus among its own controls while the popup shows.
    caller.other->setFocus();
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget(), caller.other);
    QVERIFY(w_public_show::shown()->isVisible());
    w_public_show::hidePopup();
    QTest::qWait(20);
    QCOMPARE(QApplication::activeWindow(), &caller.window);
    QCOMPARE(QApplication::focusWidget(), caller.other);
}

void TestPublicShow::userCannotCloseIt()
{
    w_public_show::showPopup();
    w_public_show *popup = w_public_show::shown();
    QVERIFY(!popup->close()); // what the window manager's close asks for
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->closeWindow(), -1);
    QVERIFY(popup->isVisible());
    // Keys and clicks on it go nowhere.
    QTest::mouseClick(popup->st_1, Qt::LeftButton);
    QTest::keyClick(popup, Qt::Key_Escape);
    QTest::keyClick(popup, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(popup->isVisible());
    QCOMPARE(w_public_show::shown(), popup);
    w_public_show::hidePopup();
    QVERIFY(!w_public_show::shown());
}

QTEST_MAIN(TestPublicShow)
#include "tst_w_public_show.moc"
