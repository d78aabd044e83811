/*
 * Gives a test a private X server and lets it ask that server what became of its windows. exec()
 * starts a Display first, then points the environment at it and creates the QApplication, so that
 * Qt connects to the new server; the application is gone again before the server ends. A Display
 * owns a temporary folder and up to two child processes, the server started first and ended last.
 * The query functions each build a short-lived Connection around the application's own xcb
 * connection, so without a running application on the xcb platform they give empty results.
 */
#include "wmdisplay.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>

namespace wmdisplay {

namespace {

// Points at the Display on exec()'s stack while the test runs; it owns nothing.
Display *g_current = nullptr;

// Nothing outlives the test, not even when it dies on a sanitizer's report.
void dieWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

// Small and fixed, so that a test sees the same decoration on every machine; nothing of the user's.
const char *const kOpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <resistance><strength>0</strength><screen_edge_strength>0</screen_edge_strength></resistance>
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy><center>yes</center></placement>
  <theme>
    <name>Clearlooks</name>
    <titleLayout>NLIMC</titleLayout>
    <font place="ActiveWindow"><name>sans</name><size>9</size></font>
    <font place="InactiveWindow"><name>sans</name><size>9</size></font>
  </theme>
  <desktops><number>1</number></desktops>
  <keyboard/>
  <mouse>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

// One set of queries over two kinds of connection: one opened by display name and closed here
// (m_c), or Qt's own, borrowed and never closed (m_borrowed). Methods go through get(), which
// picks the usable one or gives null.
class Connection
{
public:
    explicit Connection(const QByteArray &display)
        : m_c(xcb_connect(display.constData(), &m_screen))
    {
    }
    Connection()
    {
        // Without an application, or on another platform plugin, both pointers stay null and each
        // query answers empty.
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        m_borrowed = x11 ? x11->connection() : nullptr;
    }
    ~Connection()
    {
        // xcb_connect() returns an object even when it fails, and that one has to be released too.
        if (m_c)
            xcb_disconnect(m_c);
    }
    xcb_connection_t *get() const
    {
        if (m_borrowed)
            return m_borrowed;
        // A failed xcb_connect() shows only in the error state, not as a null pointer.
        return m_c && !xcb_connection_has_error(m_c) ? m_c : nullptr;
    }
    xcb_window_t root() const
    {
        xcb_connection_t *c = get();
        if (!c)
            return 0;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        // `rem` counts the screens left, so a screen number beyond the last gives 0 instead of
        // reading past the list. A borrowed connection leaves m_screen at 0, the first screen.
        for (int i = 0; i < m_screen && it.rem; ++i)
            xcb_screen_next(&it);
        return it.rem ? it.data->root : 0;
    }
    xcb_atom_t atom(const char *name) const
    {
        xcb_connection_t *c = get();
        if (!c)
            return XCB_ATOM_NONE;
        // The 0 is only_if_exists: an atom nobody has used yet is created rather than reported as
        // missing. Asking for the reply at once makes this a blocking round trip.
        xcb_intern_atom_reply_t *r
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(strlen(name)), name), nullptr);
        xcb_atom_t a = XCB_ATOM_NONE;
        if (r)
            a = r->atom;
        // xcb replies are allocated with malloc and belong to the caller; free() accepts the null
        // of a failed request.
        free(r);
        return a;
    }
    QByteArray atomName(xcb_atom_t a) const
    {
        xcb_connection_t *c = get();
        xcb_get_atom_name_reply_t *r = c ? xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr) : nullptr;
        QByteArray name;
        // The name in the reply has no terminating zero, so its length must be passed along.
        if (r)
            name = QByteArray(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
        free(r);
        return name;
    }
    // The 32-bit items of a property, empty when it is not set.
    QList<quint32> cardinals(xcb_window_t w, const char *property, xcb_atom_t type) const
    {
        QList<quint32> out;
        xcb_connection_t *c = get();
        if (!c || !w)
            return out;
        // The length 4096 counts 32-bit units, so at most 16384 bytes are read. If the property
        // has another type than `type`, the server sends no value and the list stays empty.
        xcb_get_property_reply_t *r
            = xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(property), type, 0, 4096), nullptr);
        if (r && r->format == 32) {
            const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r));
            // The length is in bytes: a value of 16 bytes gives n = 4.
            const int n = xcb_get_property_value_length(r) / 4;
            for (int i = 0; i < n; ++i)
                out << v[i];
        }
        free(r);
        return out;
    }

private:
    // Must be declared before m_c: members are initialized in this order, and xcb_connect() writes
    // the screen number here. The other way round, the 0 would overwrite it.
    int m_screen = 0;
    xcb_connection_t *m_c = nullptr;
    xcb_connection_t *m_borrowed = nullptr;
};

xcb_window_t idOf(const QWindow *window)
{
    // winId() creates the native window if there is none yet. The 0 for a null window makes
    // cardinals() return an empty list.
    return window ? static_cast<xcb_window_t>(window->winId()) : 0;
}

} // namespace

Display::Display(bool withManager)
    : m_withManager(withManager)
{
}

Display::~Display()
{
    stop();
    if (g_current == this)
        g_current = nullptr;
}

// Each failure after the launch of Xvfb writes m_error before calling stop(), because the logs
// quoted in it lie in the folder that stop() deletes.
bool Display::start(const QSize &screen)
{
    m_home = std::make_unique<QTemporaryDir>();
    if (!m_home->isValid()) {
        m_error = QStringLiteral("no temporary folder for the display");
        return false;
    }
    // -displayfd: the server picks a free number itself and writes it to standard output once it listens.
    m_server = std::make_unique<QProcess>();
    // Runs in the child between fork and exec; the death signal set there stays in force for the
    // program that exec loads.
    m_server->setChildProcessModifier(dieWithParent);
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->setStandardErrorFile(m_home->filePath(QStringLiteral("xvfb.log")));
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    m_server->start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"), geometry,
            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset") });
    if (!m_server->waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb does not start: ") + m_server->errorString();
        stop();
        return false;
    }
    QDeadlineTimer deadline(15000);
    QByteArray number;
    // The number may arrive in pieces, so only the line feed tells that it is whole. The loop also
    // ends when the server exits, without waiting out the 15 seconds.
    while (!number.contains('\n') && !deadline.hasExpired() && m_server->state() == QProcess::Running) {
        m_server->waitForReadyRead(200);
        number += m_server->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        QFile log(m_home->filePath(QStringLiteral("xvfb.log")));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("Xvfb names no display: ") + QString::fromLocal8Bit(log.readAll());
        stop();
        return false;
    }
    // "12\n" becomes ":12".
    m_name = ':' + number.trimmed();
    if (!m_withManager)
        return true;

    QDir home(m_home->path());
    home.mkpath(QStringLiteral("config/openbox"));
    home.mkpath(QStringLiteral("cache"));
    const QString rc = home.filePath(QStringLiteral("config/openbox/rc.xml"));
    QFile file(rc);
    if (!file.open(QIODevice::WriteOnly) || file.write(kOpenboxConfig) < 0) {
        m_error = QStringLiteral("cannot write ") + rc;
        stop();
        return false;
    }
    // Flushes the configuration to disk before openbox reads it.
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_name));
    // HOME and the XDG folders all lead into the temporary folder, so neither the user's nor the
    // system's configuration is found through them.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    m_manager = std::make_unique<QProcess>();
    m_manager->setChildProcessModifier(dieWithParent);
    m_manager->setProcessEnvironment(env);
    m_manager->setStandardOutputFile(home.filePath(QStringLiteral("openbox.log")));
    // Both channels share one log; Append keeps this one from truncating it.
    m_manager->setStandardErrorFile(home.filePath(QStringLiteral("openbox.log")), QIODevice::Append);
    m_manager->start(QStringLiteral("openbox"), { QStringLiteral("--config-file"), rc });
    if (!m_manager->waitForStarted(10000)) {
        m_error = QStringLiteral("openbox does not start: ") + m_manager->errorString();
        stop();
        return false;
    }
    if (!waitForManager()) {
        QFile log(home.filePath(QStringLiteral("openbox.log")));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("openbox does not manage %1: %2")
                      .arg(QString::fromLatin1(m_name), QString::fromLocal8Bit(log.readAll()));
        stop();
        return false;
    }
    return true;
}

// Polls every 50 ms over a connection of its own, since no QApplication exists yet. Gives up after
// 15 seconds or as soon as openbox exits.
bool Display::waitForManager()
{
    Connection x(m_name);
    if (!x.get())
        return false;
    const xcb_atom_t selection = x.atom("WM_S0");
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && m_manager->state() == QProcess::Running) {
        xcb_connection_t *c = x.get();
        xcb_get_selection_owner_reply_t *owner
            = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
        const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
        free(owner);
        // The check window names itself: the manager has set up the whole of its EWMH support.
        const QList<quint32> check = x.cardinals(x.root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
        // If the root names window 0x200003, that window's own property must also say 0x200003. A
        // stale entry for a window that is gone reads as empty, hence 0, and does not count.
        if (owned && !check.isEmpty()
            && x.cardinals(check.first(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).value(0) == check.first())
            return true;
        QThread::msleep(50);
    }
    return false;
}

void Display::stop()
{
    // The manager goes first, while its server still runs. Each process gets 5 seconds to end by
    // itself before it is killed; the reset pointers make a second call harmless.
    for (std::unique_ptr<QProcess> *p : { &m_manager, &m_server }) {
        if (!*p)
            continue;
        if ((*p)->state() != QProcess::NotRunning) {
            (*p)->terminate();
            if (!(*p)->waitForFinished(5000)) {
                (*p)->kill();
                (*p)->waitForFinished(5000);
            }
        }
        p->reset();
    }
    m_home.reset();
}

Display *current()
{
    return g_current;
}

int exec(int argc, char **argv, const std::function<QObject *()> &makeTest)
{
    // An unset variable reads as an empty string, which also means a managed display.
    const bool withManager = qEnvironmentVariable("QORVI_TEST_WM") != QLatin1String("none");
    Display display(withManager);
    if (!display.start()) {
        fprintf(stderr, "no display for the test: %s\n", qPrintable(display.error()));
        return 1;
    }
    g_current = &display;
    // Both variables must be set before the QApplication is constructed, which reads them then.
    qputenv("DISPLAY", display.name());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        // This scope destroys the test object first and the application second, both while the X
        // server still runs.
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        std::unique_ptr<QObject> test(makeTest());
        result = QTest::qExec(test.get(), argc, argv);
    }
    g_current = nullptr;
    return result;
}

QList<QByteArray> netWmState(const QWindow *window)
{
    Connection x;
    QList<QByteArray> names;
    for (quint32 a : x.cardinals(idOf(window), "_NET_WM_STATE", XCB_ATOM_ATOM))
        names << x.atomName(a);
    return names;
}

QRect frameOnScreen(const QWindow *window)
{
    Connection x;
    xcb_connection_t *c = x.get();
    const xcb_window_t id = idOf(window);
    if (!c || !id)
        return {};
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    // The geometry's own x and y are relative to the parent, which is the manager's frame once the
    // window is reparented. Translating the client's point (0, 0) to the root gives its place on
    // the screen.
    xcb_translate_coordinates_reply_t *t
        = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, x.root(), 0, 0), nullptr);
    QRect r;
    if (g && t)
        r = QRect(t->dst_x, t->dst_y, g->width, g->height);
    free(g);
    free(t);
    // left, right, top, bottom
    const QList<quint32> e = x.cardinals(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    // A client at (100, 130) of 400x300 with extents 1, 1, 24, 5 becomes (99, 106) of 402x329.
    if (r.isValid() && e.size() == 4)
        r.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    return r;
}

quint32 transientFor(const QWindow *window)
{
    Connection x;
    return x.cardinals(idOf(window), "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW).value(0);
}

QList<quint32> stacking()
{
    Connection x;
    return x.cardinals(x.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
}

bool isAbove(const QWindow *upper, const QWindow *lower)
{
    const QList<quint32> order = stacking();
    // Both positions come from the same list, so they belong to one moment. An unmanaged window
    // gives -1 and the answer is false.
    const qsizetype u = order.indexOf(idOf(upper));
    const qsizetype l = order.indexOf(idOf(lower));
    return u >= 0 && l >= 0 && u > l;
}

bool settlesAbove(const QWindow *upper, const QWindow *lower, int ms)
{
    // Four looks in a row, 50 ms apart, must find the order right; one miss starts the count
    // again. The deadline is checked after a look, so even `ms` = 0 looks once. qWait() keeps the
    // application's events running in between.
    QDeadlineTimer deadline(ms);
    int held = 0;
    while (held < 4) {
        held = isAbove(upper, lower) ? held + 1 : 0;
        if (held < 4 && deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace wmdisplay
