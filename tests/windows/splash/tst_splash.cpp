/*
 * Checks the splash window from opening to closing: its layout, its two-second life, closing by
 * click, its tip and a missing picture. Each test goes through openSplash, which queues a check on
 * a timer and then blocks in the open call until the window closes, so the check runs while the
 * splash is up and the elapsed time is the window's life. A failed check inside such a callback
 * leaves only the callback, which is why some tests also set a flag and verify it afterwards.
 */
#include "globals/globals.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/tooltip.h"
#include "runtime/ui/window.h"
#include "support/testinstall.h"
#include "windows/registry.h"
#include "windows/settings/w_splash.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

class tst_splash : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testinstall::TestInstall> inst;

    // Opens the splash as start-up does and returns how long the open took; `whileOpen` runs once it shows.
    qint64 openSplash(int after, std::function<void(w_splash *)> whileOpen = {})
    {
        if (whileOpen) {
            // The timer must be started before rt::open, which does not return while the splash is
            // up. The function is captured by value, so the timer holds its own copy.
            QTimer::singleShot(after, [whileOpen] {
                const QList<rt::Window *> open = rt::openWindows(QStringLiteral("w_splash"));
                // Passes null when no splash is open at that moment, so the callbacks verify the
                // pointer first.
                whileOpen(open.isEmpty() ? nullptr : qobject_cast<w_splash *>(open.first()));
            });
        }
        QElapsedTimer t;
        t.start();
        rt::open(QStringLiteral("w_splash"));
        return t.elapsed();
    }

private Q_SLOTS:
    void initTestCase() { veldapages::registerClasses(); }
    void init()
    {
        resetGlobals();
        rt::resetApplication();
        // A fresh install for each test, so the picture that missingPicture deletes is there again
        // for the next one.
        inst = std::make_unique<testinstall::TestInstall>();
        TESTINSTALL_VERIFY(*inst);
        QVERIFY(QDir::setCurrent(inst->dir()));
    }
    void cleanup() { inst.reset(); }

    void closesAfterTwoSeconds()
    {
        bool checked = false;
        const qint64 ms = openSplash(300, [&](w_splash *w) {
            QVERIFY(w);
            QVERIFY(w->isVisible());
            QVERIFY(w->isModal() || w->kind() == rt::WindowKind::Response);
            QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
            QVERIFY(w->p_splash);
            QVERIFY(!w->p_splash->pixmap().isNull());
            QCOMPARE(w->p_splash->objectName(), QString("p_splash"));
            QCOMPARE(rt::tagOf(w->p_splash), QString("本系统正在启动，请稍等！"));
            QCOMPARE(w->p_splash->cursor().shape(), Qt::WaitCursor);
            QCOMPARE(w->p_splash->focusPolicy(), Qt::NoFocus);
            // The picture covers the whole window, not its designed 987 x 704.
            QCOMPARE(w->p_splash->geometry(), QRect(QPoint(0, 0), w->size()));
            QCOMPARE(w->widthUnits(), 1989);
            QCOMPARE(w->heightUnits(), 1172);
            // The one tool of its tooltip object.
            QCOMPARE(w->iuo_tooltip.toolid(), qint32(2));
            checked = true;
        });
        QVERIFY(checked);
        // 1900 leaves 100 ms of timer tolerance below the two seconds; the wide upper bound allows
        // for a slow machine.
        QVERIFY2(ms >= 1900 && ms < 5000, qPrintable(QString::number(ms)));
        QVERIFY(rt::openWindows(QStringLiteral("w_splash")).isEmpty());
    }

    void clickClosesAtOnce()
    {
        const qint64 ms = openSplash(200, [](w_splash *w) {
            QVERIFY(w);
            QTest::mouseClick(w->p_splash, Qt::LeftButton, {}, QPoint(50, 50));
        });
        // The click comes at about 200 ms. Staying under 1500 tells a close by click from the
        // timed close, which takes at least 1900.
        QVERIFY2(ms < 1500, qPrintable(QString::number(ms)));
        QVERIFY(rt::openWindows(QStringLiteral("w_splash")).isEmpty());
        // Nothing of the window fires later.
        QTest::qWait(2300);
        // The 2300 ms wait outlasts the two-second life, so a close timer still pending would have
        // fired by now.
        QVERIFY(rt::openWindows(QStringLiteral("w_splash")).isEmpty());
    }

    void tooltip_data()
    {
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("farCorner"); // the mouse near the picture's bottom right, outside its designed size
        QTest::addColumn<bool>("shown");
        QTest::newRow("tips on") << QString("1") << false << true;
        QTest::newRow("tips on, far corner") << QString("1") << true << true;
        QTest::newRow("tips off") << QString("0") << false << false;
    }
    void tooltip()
    {
        QFETCH(QString, tooltip);
        QFETCH(bool, farCorner);
        QFETCH(bool, shown);
        // Set before opening and after init(), which resets the globals.
        gs_tooltip = tooltip;
        bool checked = false;
        openSplash(200, [&](w_splash *w) {
            QVERIFY(w);
            rt::Tooltip *tt = w->iuo_tooltip.hwndtt();
            QVERIFY(tt);
            QVERIFY(tt->hasTool(w->p_splash, 1));
            QCOMPARE(tt->toolText(w->p_splash, 1), QString("本系统正在启动，请稍等！"));
            QCOMPARE(tt->toolRect(w->p_splash, 1), QRect(QPoint(0, 0), w->size()));
            tt->setDelays(0, 5000, 0);
            // The loop below adds up to 2 to x, so the far point stays inside: a width of 800
            // gives 794, 795 and 796.
            const QPoint at = farCorner ? QPoint(w->width() - 6, w->height() - 3) : QPoint(60, 60);
            for (int i = 0; i < 3; ++i) {
                const QPointF p(at.x() + i, at.y());
                QMouseEvent move(
                    QEvent::MouseMove, p, w->p_splash->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w->p_splash, &move);
                QTest::qWait(50);
            }
            QCOMPARE(tt->isTipVisible(), shown);
            if (shown)
                QCOMPARE(tt->visibleText(), QString("本系统正在启动，请稍等！"));
            checked = true;
            // Ends the blocking open early instead of waiting out the two seconds.
            w->closeWindow();
        });
        QVERIFY(checked);
    }

    // Without its picture the splash still shows and closes.
    void missingPicture()
    {
        // The removal itself is verified, since with the picture still there the test would prove
        // nothing.
        QVERIFY(QFile::remove(QDir(inst->dir()).filePath(QStringLiteral("image/qorvi.jpg"))));
        const qint64 ms = openSplash(200, [](w_splash *w) {
            QVERIFY(w);
            QVERIFY(w->p_splash->pixmap().isNull());
        });
        QVERIFY(ms >= 1900 && ms < 5000);
    }
};

QTEST_MAIN(tst_splash)
#include "tst_splash.moc"
