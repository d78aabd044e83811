/*
 * Gathers options and typed answers into one setup::Options, hands it to the Installer and returns
 * the result of run() as the exit code. Option combinations that contradict each other or lack a
 * part end the run with 2 before an Installer is constructed. Questions follow the option checks
 * that concern them, and their order is also the order in which piped input is read. Prompts and
 * errors go to stderr and the installer's notes to stdout, so redirected output holds the notes
 * alone.
 */
#include "tools/setup/installer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

QTextStream &out()
{
    // Text waits in this stream's buffer until a flush or the stream's destruction at program
    // exit; readLine therefore flushes its prompt explicitly.
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

QString readLine(const QString &prompt, bool secret)
{
    termios saved {};
    // True only when the settings were really read into saved, so the restore below never writes
    // back the zeroed struct. Piped input leaves the terminal untouched.
    const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    // Answers piped in are not echoed, so without a line end the prompts would run together.
    err() << prompt << (tty ? "" : "\n") << Qt::flush;
    if (secret && tty) {
        // The change is made on a copy; saved keeps the user's settings for the restore after the
        // answer.
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    // One stream for every answer: it buffers ahead of the line it returns.
    static QTextStream in(stdin);
    // At end of input this is a null string, so a pipe that runs out of lines gives empty answers.
    const QString line = in.readLine();
    if (secret && tty) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed either, so the line end is written here.
        err() << "\n";
    }
    return line;
}

// A secret on the command line is in the process list, where every user of the machine can read it.
bool secretInArguments(const QStringList &arguments)
{
    for (const QString &a : arguments) {
        for (const char *option : { "--db-password", "--admin-password" }) {
            const QLatin1String o(option);
            // Catches both spellings, "--db-password x" and "--db-password=x"; a longer name such
            // as "--db-passwords" does not match.
            if (a == o || a.startsWith(o + QLatin1Char('=')))
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qorvi-setup"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes a qorvi installation directory: ini/kvt.ini (mode 0600), the password key file, image/ and help/;\n"
        "creates the tables that are missing and adds a first administrator.\n"
        "An existing installation keeps its kvt.ini and key file; only what is missing is added, and options that\n"
        "differ from its kvt.ini are refused. Every argument is checked before anything is written.\n"
        "Passwords are never taken from the command line (other users could read them in the process list):\n"
        "they are asked for, or read from standard input one a line, in this order: the database password (a new\n"
        "folder with --pg), the administrator's id and name when not given, the administrator's password twice."));
    parser.addHelpOption();
    const QCommandLineOption dirOpt(
        QStringLiteral("dir"), QStringLiteral("Installation directory."), QStringLiteral("folder"));
    const QCommandLineOption sqliteOpt(
        QStringLiteral("sqlite"), QStringLiteral("Embedded database (the default), file db/qorvi.db."));
    const QCommandLineOption pgOpt(QStringLiteral("pg"), QStringLiteral("A PostgreSQL server instead."));
    const QCommandLineOption serverOpt(
        QStringLiteral("server"), QStringLiteral("PostgreSQL host[:port]."), QStringLiteral("host"));
    const QCommandLineOption databaseOpt(
        QStringLiteral("database"), QStringLiteral("PostgreSQL database name."), QStringLiteral("name"));
    const QCommandLineOption userOpt(
        QStringLiteral("db-user"), QStringLiteral("PostgreSQL log-in id."), QStringLiteral("user"));
    const QCommandLineOption adminIdOpt(
        QStringLiteral("admin-id"), QStringLiteral("First administrator's id."), QStringLiteral("id"));
    const QCommandLineOption adminNameOpt(
        QStringLiteral("admin-name"), QStringLiteral("First administrator's name."), QStringLiteral("name"));
    const QCommandLineOption noAdminOpt(QStringLiteral("no-admin"), QStringLiteral("Add no administrator."));
    parser.addOptions(
        { dirOpt, sqliteOpt, pgOpt, serverOpt, databaseOpt, userOpt, adminIdOpt, adminNameOpt, noAdminOpt });
    // Must come before process(): these two options are not declared, so the parser would end the
    // program with its unknown-option message instead of this explanation.
    if (secretInArguments(app.arguments())) {
        err() << "qorvi-setup: 口令不能写在命令行上（本机的每个用户都能在进程列表里看到）；"
                 "请在提示时输入，或从标准输入给出\n";
        return 2;
    }
    // Ends the program itself for --help (exit code 0) and for an unknown option or a missing
    // value (exit code 1).
    parser.process(app);

    if (!parser.isSet(dirOpt)) {
        err() << "qorvi-setup: --dir 是必需的（安装目录）\n";
        return 2;
    }
    if (parser.isSet(pgOpt) && parser.isSet(sqliteOpt)) {
        err() << "qorvi-setup: --sqlite 与 --pg 只能选一个\n";
        return 2;
    }
    const bool serverOptions = parser.isSet(serverOpt) || parser.isSet(databaseOpt) || parser.isSet(userOpt);
    if (serverOptions && !parser.isSet(pgOpt)) {
        err() << "qorvi-setup: --server、--database 和 --db-user 只用于 --pg\n";
        return 2;
    }

    if (parser.isSet(noAdminOpt) && (parser.isSet(adminIdOpt) || parser.isSet(adminNameOpt))) {
        err() << "qorvi-setup: --no-admin 与 --admin-id、--admin-name 不能同时使用\n";
        return 2;
    }

    setup::Options o;
    o.directory = parser.value(dirOpt);
    // Decides below whether the connection options are required and the database password is asked
    // for.
    const bool fresh = setup::Installer::isNew(o.directory);
    if (parser.isSet(sqliteOpt))
        o.dbms = QStringLiteral("SQLite");
    if (parser.isSet(pgOpt)) {
        o.dbms = QStringLiteral("PostgreSQL");
        o.server = parser.value(serverOpt);
        o.database = parser.value(databaseOpt);
        o.logId = parser.value(userOpt);
        // An existing folder keeps its connection, password included; a new one needs all of it.
        if (fresh) {
            // Testing the values rather than isSet also refuses an option given with nothing, such
            // as "--server=".
            if (o.server.isEmpty() || o.database.isEmpty() || o.logId.isEmpty()) {
                err() << "qorvi-setup: --pg 需要 --server、--database 和 --db-user\n";
                return 2;
            }
            o.logPassword = readLine(QStringLiteral("数据库口令："), true);
        }
    }
    o.addAdmin = !parser.isSet(noAdminOpt);
    if (o.addAdmin) {
        // An id or name given as an option takes no line from the input. With --pg on a new folder
        // and --admin-id set, the piped lines are the database password, the name, then the
        // administrator's password twice.
        o.adminId
            = parser.isSet(adminIdOpt) ? parser.value(adminIdOpt) : readLine(QStringLiteral("管理员代码："), false);
        o.adminName
            = parser.isSet(adminNameOpt) ? parser.value(adminNameOpt) : readLine(QStringLiteral("管理员名称："), false);
        o.adminPassword = readLine(QStringLiteral("管理员口令："), true);
        // The repeated password is only compared, not kept; a mismatch returns before the
        // installer has run.
        if (readLine(QStringLiteral("再输一遍口令："), true) != o.adminPassword) {
            err() << "qorvi-setup: 两次输入的口令不同\n";
            return 2;
        }
    }

    setup::Installer installer(o);
    const int rc = installer.run();
    // Printed whatever the result, so notes collected before a failure are shown too.
    for (const QString &line : installer.notes())
        out() << line << "\n";
    if (rc != 0)
        err() << "qorvi-setup: " << installer.errorText() << "\n";
    return rc;
}
