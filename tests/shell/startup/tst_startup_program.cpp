/*
 * Runs the real qorvi program as a child process and judges its start-up by what it logs.
 * initTestCase makes one installation in a temporary directory, and both tests then start the
 * program there, so neither works if that set-up fails. runQorvi collects the log lines of a run,
 * from which the tests read the order of the steps, their times and whether the password shows up.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The program itself, started from an installation that qorvi-setup made: its qorvi.startup lines.
class tst_startup_program : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir work;
    QString inst;

    QString bin(const char *name) const { return QCoreApplication::applicationDirPath() + "/" + name; }

    struct Run
    {
        QStringList lines;
        bool finished = false;
    };

    // Runs qorvi in `dir` until start-up's last line (the sign-in window shown, or the end).
    Run runQorvi(const QString &dir, const QStringList &args = {})
    {
        Run run;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_LOGGING_RULES", "qorvi.startup.info=true");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir);
        // Qt's log usually goes to standard error, so both channels are merged for readAll to see
        // it.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(bin("qorvi"), args);
        if (!p.waitForStarted())
            return run;
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            p.waitForReadyRead(100);
            out += p.readAll();
            if (out.contains("sign-in window shown") || out.contains("application ends"))
                break;
            if (p.state() == QProcess::NotRunning)
                break;
        }
        // Once the sign-in window is shown the program waits for a user, so it gets 300 ms and is
        // then killed; finished stays false in that ordinary case. A program that has logged its
        // end gets 5 seconds.
        run.finished = p.waitForFinished(out.contains("sign-in window shown") ? 300 : 5000);
        if (!run.finished) {
            p.kill();
            p.waitForFinished();
        }
        out += p.readAll();
        for (const QByteArray &l : out.split('\n'))
            if (l.startsWith("qorvi.startup:"))
                run.lines << QString::fromUtf8(l);
        return run;
    }

    // Takes the number before "ms": "qorvi.startup: 42 ms" gives 42. A line without it gives -1,
    // which fails the ms >= last check, as last starts at 0.
    static qint64 msOf(const QString &line)
    {
        const QRegularExpressionMatch m = QRegularExpression(R"(^qorvi\.startup:\s+(\d+) ms)").match(line);
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        inst = QDir(work.path()).filePath("inst");
        QProcess setup;
        setup.start(bin("qorvi-setup"), { "--dir", inst, "--sqlite", "--admin-id", "admin", "--admin-name", "管理员" });
        QVERIFY(setup.waitForStarted());
        // The password goes in twice, one line each; closing the channel then gives end of input.
        setup.write("abc123\nabc123\n");
        setup.closeWriteChannel();
        QVERIFY(setup.waitForFinished(60000));
        QCOMPARE(setup.exitCode(), 0);
    }

    void stepsInOrder()
    {
        const Run run = runQorvi(inst);
        // Nine steps and the closing line make ten.
        QVERIFY2(run.lines.size() >= 10, qPrintable(run.lines.join('\n')));
        const QStringList steps { "start-up begins", "display read", "installation directory set", "kvt_conf read",
            "database connected", "print settings read", "invoice segment read", "seller read", "page titles set" };
        int at = 0;
        qint64 last = 0;
        for (const QString &step : steps) {
            // The search goes forward and does not start over, so a step logged too early is
            // reported as missing.
            while (at < run.lines.size() && !run.lines[at].contains(step))
                ++at;
            QVERIFY2(at < run.lines.size(), qPrintable(step + " missing:\n" + run.lines.join('\n')));
            const qint64 ms = msOf(run.lines[at]);
            QVERIFY(ms >= last);
            last = ms;
        }
        const QString end = run.lines.last();
        QVERIFY2(end.contains("sign-in window shown") || end.contains("application ends"), qPrintable(end));
        QVERIFY(msOf(end) >= last);
        // Without the splash's time, as the line itself says once a splash has shown.
        const QRegularExpressionMatch m = QRegularExpression(R"(\((\d+) ms without the splash\))").match(end);
        qInfo("start-up to its last step: %s", qPrintable(end));
        if (m.hasMatch())
            QVERIFY(m.captured(1).toLongLong() <= msOf(end));
    }

    // The administrator's password and the database's never reach the log.
    void passwordsNeverLogged()
    {
        const Run run = runQorvi(inst);
        for (const QString &l : run.lines)
            QVERIFY(!l.contains("abc123"));
    }
};

// A QCoreApplication is enough here, since the windows belong to the child process.
QTEST_GUILESS_MAIN(tst_startup_program)
#include "tst_startup_program.moc"
