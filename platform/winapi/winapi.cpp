/*
 * Carries out a small set of Windows calls with Qt and POSIX means. Texts come in as GBK and are
 * decoded before use, and results go back through one helper that keeps the Windows rules for
 * buffer sizes. Opening a file passes through two replaceable hooks, one for the whole opening and
 * one for starting a viewer. The socket calls share one last-error value, which WSAGetLastError
 * reports.
 */
#include "platform/winapi/winapi.h"

#include "runtime/files/path.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace winapi {

namespace {

constexpr std::int16_t socketError = -1;
constexpr std::uintptr_t shellOk = 42;
constexpr std::uintptr_t shellFileNotFound = 2;
constexpr std::uintptr_t shellNoAssociation = 31;

// One value for the whole process, not one per thread as on Windows. Failing calls set it, and
// successful WSAStartup and gethostname calls reset it to 0.
std::int16_t g_lastSocketError = 0;

UrlOpener &urlOpener()
{
    static UrlOpener opener;
    return opener;
}

ProgramStarter &programStarter()
{
    static ProgramStarter starter;
    return starter;
}

// The viewers the project installs, by the kind of file the system opens: the help is a .chm, which a desktop
// without a launcher of its own (no desktop environment, no xdg-open) would not open at all.
QString viewerFor(const QFileInfo &file)
{
    // The suffix test ignores case, so HELP.CHM matches too. If xchm is not installed the result
    // is empty, just as for other kinds of file.
    if (file.suffix().compare(QLatin1String("chm"), Qt::CaseInsensitive) == 0)
        return QStandardPaths::findExecutable(QStringLiteral("xchm"));
    return {};
}

bool openOnDesktop(const QUrl &url)
{
    const QFileInfo file(url.toLocalFile());
    const QString viewer = viewerFor(file);
    // Without a viewer the desktop decides, and the program starter is not consulted.
    if (viewer.isEmpty())
        return QDesktopServices::openUrl(url);
    const QStringList arguments = { file.absoluteFilePath() };
    return programStarter() ? programStarter()(viewer, arguments) : QProcess::startDetached(viewer, arguments);
}

// A null pointer becomes an empty string, so callers that must tell null from "" test the pointer
// itself.
QString text(const char *s)
{
    return s ? rt::gbk::decode(QByteArray(s)) : QString();
}

// The return value has two meanings: "/etc" needs 5 bytes, so a size of 4 returns 5 and writes
// nothing, while a size of 5 returns 4. A result below the size passed in therefore means success.
// Lengths count GBK bytes, not characters.
std::uint32_t fill(const QString &value, char *buffer, std::uint32_t size)
{
    const QByteArray bytes = rt::gbk::encode(value);
    const auto needed = static_cast<std::uint32_t>(bytes.size()) + 1;
    if (!buffer || size < needed)
        return needed;
    std::memcpy(buffer, bytes.constData(), bytes.size());
    buffer[bytes.size()] = '\0';
    return needed - 1;
}

} // namespace

std::uint32_t GetCurrentDirectoryA(std::uint32_t nBufferLength, char *lpBuffer)
{
    const QString dir = QDir::toNativeSeparators(rt::currentDirectory());
    // An empty directory must not reach fill(), which would report 1 for a short buffer instead of
    // the failure value 0.
    return dir.isEmpty() ? 0 : fill(dir, lpBuffer, nBufferLength);
}

std::int32_t SetCurrentDirectoryA(const char *lpPathName)
{
    const QString dir = text(lpPathName);
    if (dir.isEmpty())
        return 0;
    return rt::setCurrentDirectory(rt::path(dir)) ? 1 : 0;
}

// No Windows folder here: the system's configuration and library folders take their places.
std::uint32_t GetWindowsDirectoryA(char *lpBuffer, std::uint32_t uSize)
{
    return fill(QStringLiteral("/etc"), lpBuffer, uSize);
}

std::uint32_t GetSystemDirectoryA(char *lpBuffer, std::uint32_t uSize)
{
    return fill(QStringLiteral("/usr/lib"), lpBuffer, uSize);
}

// Returns the first visible top-level window that meets the given conditions; a null argument sets
// no condition. Titles must match exactly, class names without regard to case.
std::uintptr_t FindWindowA(const char *lpClassName, const char *lpWindowName)
{
    const QString cls = text(lpClassName);
    const QString title = text(lpWindowName);
    // Without an application object there are no widgets to search.
    if (!qApp)
        return 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (lpWindowName && w->windowTitle() != title)
            continue;
        if (lpClassName) {
            // Class names exist just on the runtime's own windows, so other widgets, such as plain
            // dialogs, cannot match once a class name is given.
            auto *window = qobject_cast<rt::Window *>(w);
            if (!window || window->className().compare(cls, Qt::CaseInsensitive) != 0)
                continue;
        }
        return static_cast<std::uintptr_t>(w->winId());
    }
    return 0;
}

// Only lpFile and lpDirectory affect the outcome. The file must exist on disk, so a web address
// ends as file not found.
std::uintptr_t ShellExecuteA(std::uintptr_t hwnd, const char *lpOperation, const char *lpFile, const char *lpParameters,
    const char *lpDirectory, std::int32_t nShowCmd)
{
    QString file = text(lpFile);
    if (file.isEmpty())
        return shellFileNotFound;
    const QString dir = text(lpDirectory);
    QString native = rt::path(file);
    // lpDirectory matters for relative names alone; without it they resolve against the process's
    // current directory.
    if (!dir.isEmpty() && QFileInfo(native).isRelative())
        native = QDir(rt::path(dir)).filePath(native);
    const QFileInfo info(native);
    if (!info.exists())
        return shellFileNotFound;
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    // A set opener replaces the whole desktop route, including the choice of viewer.
    const bool opened = urlOpener() ? urlOpener()(url) : openOnDesktop(url);
    return opened ? shellOk : shellNoAssociation;
}

void setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void setProgramStarter(ProgramStarter starter)
{
    programStarter() = std::move(starter);
}

void *LocalAlloc(std::uint32_t uFlags, std::size_t uBytes)
{
    // A request for zero bytes still allocates one, so a null result means that memory ran out.
    // Blocks come from the C heap and must go back through LocalFree, not delete.
    return (uFlags & LMEM_ZEROINIT) ? std::calloc(1, uBytes ? uBytes : 1) : std::malloc(uBytes ? uBytes : 1);
}

void *LocalFree(void *hMem)
{
    std::free(hMem);
    return nullptr;
}

char *lstrcpy(char *lpString1, const char *lpString2)
{
    if (!lpString1 || !lpString2)
        return nullptr;
    // No length is known here: the target needs room for the whole source and its NUL, and the two
    // must not overlap.
    return std::strcpy(lpString1, lpString2);
}

std::int16_t WSAStartup(std::uint16_t wVersionRequested, stru_wsadata *lpWSAData)
{
    if (!lpWSAData) {
        g_lastSocketError = 10014; // WSAEFAULT
        return static_cast<std::int16_t>(g_lastSocketError);
    }
    static const char description[] = "qorvi sockets";
    static const char status[] = "Running";
    *lpWSAData = {};
    lpWSAData->version = wVersionRequested;
    lpWSAData->highversion = 0x0202;
    // sizeof includes the NUL, and both texts are far shorter than their fields of 257 and 129
    // bytes.
    std::memcpy(lpWSAData->description.data(), description, sizeof description);
    std::memcpy(lpWSAData->systemstatus.data(), status, sizeof status);
    lpWSAData->maxsockets = 32767;
    lpWSAData->maxupddg = 65467;
    g_lastSocketError = 0;
    return 0;
}

std::int16_t WSACleanup()
{
    return 0;
}

std::int16_t WSAGetLastError()
{
    return g_lastSocketError;
}

std::int16_t gethostname(char *name, std::int16_t namelen)
{
    // The zeroed array and the length one short of its size guarantee a final NUL, which POSIX
    // does not promise for a cut name.
    char host[256] = {};
    if (!name || namelen <= 0 || ::gethostname(host, sizeof host - 1) != 0) {
        g_lastSocketError = 10014;
        return socketError;
    }
    const std::size_t len = std::strlen(host);
    // A 9-character name needs a namelen of at least 10; a shorter buffer is left untouched rather
    // than given a cut name.
    if (len + 1 > static_cast<std::size_t>(namelen)) {
        g_lastSocketError = 10014; // WSAEFAULT: the buffer is too small
        return socketError;
    }
    std::memcpy(name, host, len + 1);
    g_lastSocketError = 0;
    return 0;
}

} // namespace winapi
