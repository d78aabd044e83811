#include "invoiceform.h"

#include "globals/globals.h"
#include "globals/printprofile.h"
#include "runtime/dw/control.h"
#include "runtime/print/printerprovider.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/window.h"
#include "support/screenshot.h"
#include "windows/registry.h"
#include "windows/settings/w_qorvi_dysz.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cups/cups.h>

#include <functional>

namespace {

QString serverScript()
{
    return qEnvironmentVariable("QORVI_SOURCE_DIR") + QStringLiteral("/scripts/cups-server");
}

// A CUPS server of the test's own, apart from the shared one, stopped when it goes.
struct OwnServer
{
    OwnServer()
    {
        // The spooler's filters run as another user, who must be able to pass through the folder above the server's.
        QFile::setPermissions(folder.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QProcess start;
        start.start(serverScript(), { QStringLiteral("start"), dir });
        if (!start.waitForFinished(60000) || start.exitCode() != 0)
            return;
        const QStringList out = QString::fromLocal8Bit(start.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        if (out.size() == 3) {
            socket = out.at(0);
            queue = out.at(1);
            output = out.at(2);
        }
    }
    ~OwnServer() { stop(); }
    bool stop() { return QProcess::execute(serverScript(), { QStringLiteral("stop"), dir }) == 0; }

    QTemporaryDir folder;
    const QString dir = folder.filePath(QStringLiteral("cups"));
    QString socket, queue, output; // empty when it did not start
};

} // namespace

// The test print through QPrinter and a real CUPS server to a queue whose output is a file. scripts/test starts the
// server and names it in QORVI_TEST_CUPS ("socket queue output-file"); without it the test is skipped.
class tst_test_invoice_cups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void spooledTestPrint();
    void serverStopped();
    void refusedJob();

private:
    bool run(const std::function<void(w_qorvi_dysz *)> &steps);
    // Waits until the queue has no job left and the output file is written; false on a time-out.
    bool waitForOutput(const QString &queue, const QString &file);

    QString m_socket, m_queue, m_output;
    std::unique_ptr<QTemporaryDir> m_install;
    std::unique_ptr<rt::ScriptedPrompter> m_prompter;
    QObject m_frameStandIn;
};

void tst_test_invoice_cups::initTestCase()
{
    const QStringList server = qEnvironmentVariable("QORVI_TEST_CUPS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (server.size() != 3)
        QSKIP("QORVI_TEST_CUPS names no CUPS server (scripts/test starts one)");
    m_socket = server.at(0);
    m_queue = server.at(1);
    m_output = server.at(2);
    cupsSetServer(m_socket.toLocal8Bit().constData());
    veldapages::registerClasses();
    rt::print::setPrinterProvider(nullptr); // the spooler's own printers
}

void tst_test_invoice_cups::init()
{
    resetGlobals();
    rt::resetApplication();
    rt::print::setApplicationPrinter(QString());
    m_install = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_install->path()).mkpath(QStringLiteral("ini")));
    gs_sysdir = QDir::toNativeSeparators(m_install->path());
    // No prn_conf: the default settings, paper B4.
    qorvi_read_print_settings(gs_sysdir + QStringLiteral("\\ini\\kvt.ini"));
    m_prompter = std::make_unique<rt::ScriptedPrompter>();
}

void tst_test_invoice_cups::cleanup()
{
    rt::endApplication();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    m_prompter.reset();
    cupsSetServer(m_socket.toLocal8Bit().constData());
}

bool tst_test_invoice_cups::run(const std::function<void(w_qorvi_dysz *)> &steps)
{
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
        auto *dlg = qobject_cast<w_qorvi_dysz *>(rt::openWindows(QStringLiteral("w_qorvi_dysz")).value(0));
        if (!dlg)
            return;
        ran = true;
        QPointer<w_qorvi_dysz> guard(dlg);
        steps(dlg);
        if (guard && !guard->isClosed())
            guard->closeWindow();
    });
    rt::openWithParm(QStringLiteral("w_qorvi_dysz"), &m_frameStandIn);
    QCoreApplication::processEvents();
    return ran;
}

bool tst_test_invoice_cups::waitForOutput(const QString &queue, const QString &file)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        cups_job_t *jobs = nullptr;
        const int active
            = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toLocal8Bit().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        if (active == 0 && QFileInfo(file).size() > 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}

void tst_test_invoice_cups::spooledTestPrint()
{
    QVERIFY2(QPrinterInfo::availablePrinterNames().contains(m_queue), qPrintable(m_queue));
    QFile::remove(m_output);
    // The queue chosen in 其它设置, the test print confirmed: Yes, then the result's OK.
    m_prompter->answerPrinterSetup(1, m_queue);
    m_prompter->answer(1);
    m_prompter->answer(1);
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        QVERIFY(dlg->cb_print->isEnabled());
        dlg->cb_setup->click();
        dlg->cb_print->click();
    }));
    QCOMPARE(m_prompter->shown(), (QStringList { "提示信息 / 是否打印测试？", "提示信息 / 发票测试打印成功！" }));
    QVERIFY2(waitForOutput(m_queue, m_output), "the queue wrote no output");

    QCOMPARE(invoiceform::checkTexts(m_output, 110, 96, QDate::currentDate()), QString());
    QCOMPARE(invoiceform::checkColours(invoiceform::render(m_output, 300), 300, 110, 96), QString());
    const QString shots = screenshot::folder();
    if (!shots.isEmpty())
        QVERIFY(invoiceform::render(m_output, 100).save(QDir(shots).filePath(QStringLiteral("test-invoice.png"))));
}

void tst_test_invoice_cups::serverStopped()
{
    // A server of this test's own, stopped while the dialog is open.
    OwnServer own;
    QVERIFY(!own.socket.isEmpty());
    cupsSetServer(own.socket.toLocal8Bit().constData());

    m_prompter->answer(1);
    bool enabled = false;
    long rows = -1;
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        enabled = dlg->cb_print->isEnabled();
        QVERIFY(own.stop());
        dlg->cb_print->click();
        rows = dlg->dw_print->rowCount();
    }));
    QVERIFY(enabled);
    QCOMPARE(m_prompter->shown(),
        (QStringList { "提示信息 / 是否打印测试？", "提示信息 / 本机没有安装打印机，请先安装打印机！" }));
    QCOMPARE(rows, 1L);
    QVERIFY(!QFile::exists(own.output));
}

void tst_test_invoice_cups::refusedJob()
{
    // A queue of this test's own that refuses jobs, set so by the server's own cupsreject; then accepting again.
    OwnServer own;
    QVERIFY(!own.socket.isEmpty());
    cupsSetServer(own.socket.toLocal8Bit().constData());
    const auto queueCommand = [&](const QString &command) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), own.socket);
        p.setProcessEnvironment(env);
        // The spooler's administration commands live in sbin, which not every PATH holds.
        QString program = QStandardPaths::findExecutable(command);
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(command, { QStringLiteral("/usr/sbin") });
        p.start(program, { own.queue });
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    QVERIFY(queueCommand(QStringLiteral("cupsreject")));

    for (int i = 0; i < 4; ++i)
        m_prompter->answer(1);
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        QVERIFY(dlg->cb_print->isEnabled());
        dlg->cb_print->click();
        QVERIFY(queueCommand(QStringLiteral("cupsaccept")));
        dlg->cb_print->click();
    }));
    QCOMPARE(m_prompter->shown(),
        (QStringList { "提示信息 / 是否打印测试？", "提示信息 / 发票测试打印失败！", "提示信息 / 是否打印测试？",
            "提示信息 / 发票测试打印成功！" }));
    QVERIFY2(waitForOutput(own.queue, own.output), "the accepting queue wrote no output");
    QCOMPARE(invoiceform::checkTexts(own.output, 110, 96, QDate::currentDate()), QString());
}

QTEST_MAIN(tst_test_invoice_cups)
#include "tst_test_invoice_cups.moc"
