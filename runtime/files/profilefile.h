#pragma once

#include <QString>

namespace rt {

// A profile (ini) file read like the Windows profile functions: sections and keys case-insensitive,
// first occurrence wins, a default for what is missing. Writing changes one key in place and keeps
// every other byte, the file's encoding (GBK) and its mode. As on Windows, a leading UTF-8 byte-order mark is
// passed over, and a stray byte (a NUL) spoils only its own line.
class ProfileFile
{
public:
    static QString profileString(const QString &file, const QString &section, const QString &key,
                                 const QString &defaultValue);
    static int profileInt(const QString &file, const QString &section, const QString &key, int defaultValue);
    // 1 on success, -1 on failure.
    static int setProfileString(const QString &file, const QString &section, const QString &key,
                                const QString &value);
};

} // namespace rt
