#pragma once

#include "platform/winapi/wsadata.h"
#include "runtime/ui/keyboard.h"

#include <QStringList>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <functional>

// The Windows API entries the system declares, on this platform. Texts are NUL-terminated GBK, as the
// "A" entries take them; buffers are the caller's and are filled only when the whole result fits.
namespace winapi {

// keybd_event is the runtime's: a posted keystroke to the focused widget.
using rt::keybd_event;

// Returns the length written (without the NUL), or the size needed (with the NUL) when `nBufferLength`
// is too small; the buffer is then left as it was. 0 on failure.
std::uint32_t GetCurrentDirectoryA(std::uint32_t nBufferLength, char *lpBuffer);
// Nonzero on success.
std::int32_t SetCurrentDirectoryA(const char *lpPathName);
std::uint32_t GetWindowsDirectoryA(char *lpBuffer, std::uint32_t uSize);
std::uint32_t GetSystemDirectoryA(char *lpBuffer, std::uint32_t uSize);

// A handle of the open top-level window with this title (and class name, when given), or 0.
std::uintptr_t FindWindowA(const char *lpClassName, const char *lpWindowName);

// Opens a local file with the desktop's program for it. Like Windows: greater than 32 on success,
// 2 when the file does not exist, 31 when nothing could open it.
std::uintptr_t ShellExecuteA(std::uintptr_t hwnd, const char *lpOperation, const char *lpFile, const char *lpParameters,
    const char *lpDirectory, std::int32_t nShowCmd);
// Tests see what would be opened instead of starting a program; nullptr restores the desktop.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpener(UrlOpener opener);
// How the desktop starts a viewer of its own (detached); tests record it instead. nullptr restores the default.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
void setProgramStarter(ProgramStarter starter);

constexpr std::uint32_t LMEM_ZEROINIT = 0x40;
void *LocalAlloc(std::uint32_t uFlags, std::size_t uBytes);
void *LocalFree(void *hMem); // nullptr on success, as Windows returns
char *lstrcpy(char *lpString1, const char *lpString2);

// Sockets: the socket layer of this platform needs no start-up, so WSAStartup only fills the record.
std::int16_t WSAStartup(std::uint16_t wVersionRequested, stru_wsadata *lpWSAData);
std::int16_t WSACleanup();
std::int16_t WSAGetLastError();
// 0 on success; -1 when the name does not fit `namelen` bytes with its NUL.
std::int16_t gethostname(char *name, std::int16_t namelen);

} // namespace winapi
