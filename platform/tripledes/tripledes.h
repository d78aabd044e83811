#pragma once

#include <QString>
#include <functional>

// The password cipher library (DesEn/DesDe) as the system calls it: NUL-terminated GBK text in, a
// NUL-terminated result of at most 1,000 bytes out, 0 on success. One AES-256 block holds a random byte, a
// length marker, the password with random fill and a check byte, written as 20 ASCII characters (Z85); the
// key is read from the installation's key file at every call and wiped when the call returns.
namespace tripledes {

constexpr int maxPasswordBytes = 13;
constexpr int encipheredLength = 20;
constexpr int keyBytes = 32;

// Results other than 0.
enum Result : long
{
    ok = 0,
    noKey = 1,
    tooLong = 2,
    notOurs = 3,
    cipherFailed = 4
};

// The key file below the installation directory, relative to it.
QString keyFileName(); // "ini/qorvi.key"

// Where the installation directory comes from (the shell points it at gs_sysdir).
void setInstallDirectoryProvider(std::function<QString()> provider);
QString installDirectory();
// The key file's native path for the current installation directory.
QString keyFilePath();

// Writes 32 fresh random bytes to `nativePath` with mode 0600 from the first byte; false when that fails.
bool makeKeyFile(const QString &nativePath);

} // namespace tripledes

extern "C" {
// Enciphers `str` into `out` (room for 1,001 bytes). 0 on success; otherwise no usable key file, a password
// of more than 13 bytes, or the cipher failed, and `out` is left as it was.
long DesEn(const char *str, char *out);
// Deciphers what DesEn made with the same key. Nonzero for anything else; `out` is then left as it was.
long DesDe(const char *str, char *out);
}
