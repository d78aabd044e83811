#include "runtime/files/path.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace rt {

namespace {

// The entry of dir whose name equals name but for case; the exact name when it exists or nothing matches.
QString matchingEntry(const QString &dir, const QString &name)
{
    if (name == QLatin1String(".") || name == QLatin1String("..") || QFileInfo::exists(dir + u'/' + name))
        return name;
    const QStringList entries
        = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

QString path(const QString &systemPath)
{
    if (systemPath.isEmpty())
        return systemPath;
    QString p = systemPath;
    p.replace(u'\\', u'/');
    const bool absolute = QDir::isAbsolutePath(p);
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);

    QString base = absolute ? QDir::rootPath() : QDir::currentPath();
    QString built = absolute ? QDir::rootPath() : QString();
    bool found = true;
    for (const QString &part : parts) {
        // Below a missing folder nothing can match; the remaining names stay as written.
        const QString name = found ? matchingEntry(base, part) : part;
        found = found && QFileInfo::exists(base + u'/' + name);
        base += u'/' + name;
        if (!built.isEmpty() && !built.endsWith(u'/'))
            built += u'/';
        built += name;
    }
    if (built.isEmpty())
        built = QStringLiteral(".");
    if (!absolute)
        built = QDir::current().filePath(built);
    return QDir::cleanPath(built);
}

QString currentDirectory()
{
    return QDir::toNativeSeparators(QDir::currentPath());
}

bool setCurrentDirectory(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    return QDir::setCurrent(path(dir));
}

int registryValue(const QString &key, const QString &valueName, QString &value)
{
    QString k = key;
    k.replace(u'/', u'\\');
    QStringList parts = k.split(u'\\', Qt::SkipEmptyParts);
    if (parts.size() < 2 || valueName.isEmpty())
        return -1;
#ifdef Q_OS_WIN
    QSettings settings(parts.join(u'\\'), QSettings::NativeFormat);
    const QVariant v = settings.value(valueName);
#else
    // Outside Windows the hive is a settings scope and the key a file under it:
    // HKEY_LOCAL_MACHINE\Software\meridan_qorvi10 -> <system config>/Software/meridan_qorvi10.ini, [General].
    const QString hive = parts.takeFirst().toUpper();
    QSettings::Scope scope;
    if (hive == QLatin1String("HKEY_LOCAL_MACHINE") || hive == QLatin1String("HKLM"))
        scope = QSettings::SystemScope;
    else if (hive == QLatin1String("HKEY_CURRENT_USER") || hive == QLatin1String("HKCU"))
        scope = QSettings::UserScope;
    else
        return -1;
    const QString application = parts.size() > 1 ? parts.takeLast() : QString();
    QSettings settings(QSettings::IniFormat, scope, parts.join(u'/'), application);
    settings.setFallbacksEnabled(false);
    if (settings.status() != QSettings::NoError)
        return -1;
    const QVariant v = settings.value(valueName);
#endif
    if (!v.isValid())
        return -1;
    // An unquoted value holding a comma reads back as a list.
    value = v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", ")) : v.toString();
    return 1;
}

} // namespace rt
