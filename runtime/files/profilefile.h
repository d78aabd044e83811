#pragma once

#include <QByteArray>
#include <QString>

namespace rt {

// A profile (ini) file read like the Windows profile functions: sections and keys case-insensitive,
// first occurrence wins, a default for what is missing. Writing changes one key and keeps every other byte,
// the file's encoding (GBK), its mode, owner and links; the file is replaced whole or not at all. As on
// Windows, a leading UTF-8 byte-order mark is passed over, and a stray byte (a NUL) spoils only its own line.
// Only a regular file of sane size is read: anything else reads as a missing file and is never written.
class ProfileFile
{
public:
    static QString profileString(
        const QString &file, const QString &section, const QString &key, const QString &defaultValue);
    static int profileInt(const QString &file, const QString &section, const QString &key, int defaultValue);
    // 1 on success, -1 on failure.
    static int setProfileString(const QString &file, const QString &section, const QString &key, const QString &value);

    // The same on a profile file's bytes in memory, for a file that is built whole before it is written.
    static QString valueIn(
        const QByteArray &contents, const QString &section, const QString &key, const QString &defaultValue);
    // False, with `contents` unchanged, for what would not read back as written.
    static bool setValueIn(QByteArray &contents, const QString &section, const QString &key, const QString &value);
};

} // namespace rt
