#include "platform/settings/RegistryStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString &rootOverride()
{
    static QString root;
    return root;
}

// "Software\Norvanta\x" -> "software/norvanta/x": INI groups are
// case-sensitive and use "/", registry paths are neither.
QString normaliseKey(const QString &key)
{
    QString k = key;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = k.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/')).toLower();
}

} // namespace

RegistryStore::RegistryStore(RegistryHive hive) : m_hive(hive) {}

void RegistryStore::setRootFolder(const QString &folder) { rootOverride() = folder; }

QString RegistryStore::rootFolder()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quillbrightx");
}

QString RegistryStore::fileName() const
{
    const QString base = m_hive == RegistryHive::LocalMachine ? QStringLiteral("machine.ini") : QStringLiteral("user.ini");
    return QDir(rootFolder()).filePath(base);
}

QString RegistryStore::settingsKey(const QString &key, const QString &name) const
{
    // Value names keep their case in the file but are looked up lower-case.
    return normaliseKey(key) + QLatin1Char('/') + name.toLower();
}

bool RegistryStore::valueExists(const QString &key, const QString &name) const
{
    QSettings s(fileName(), QSettings::IniFormat);
    return s.contains(settingsKey(key, name));
}

QVariant RegistryStore::readValue(const QString &key, const QString &name, const QVariant &def) const
{
    QSettings s(fileName(), QSettings::IniFormat);
    return s.value(settingsKey(key, name), def);
}

int RegistryStore::readInteger(const QString &key, const QString &name, int def) const
{
    const QVariant v = readValue(key, name);
    if (!v.isValid())
        return def;
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    return ok ? i : def;
}

QString RegistryStore::readString(const QString &key, const QString &name, const QString &def) const
{
    const QVariant v = readValue(key, name);
    return v.isValid() ? v.toString() : def;
}

bool RegistryStore::readBool(const QString &key, const QString &name, bool def) const
{
    return readInteger(key, name, def ? 1 : 0) != 0;
}

void RegistryStore::writeInteger(const QString &key, const QString &name, int value)
{
    QSettings s(fileName(), QSettings::IniFormat);
    s.setValue(settingsKey(key, name), value);
}

void RegistryStore::writeString(const QString &key, const QString &name, const QString &value)
{
    QSettings s(fileName(), QSettings::IniFormat);
    s.setValue(settingsKey(key, name), value);
}

void RegistryStore::writeBool(const QString &key, const QString &name, bool value)
{
    writeInteger(key, name, value ? 1 : 0);
}

void RegistryStore::deleteValue(const QString &key, const QString &name)
{
    QSettings s(fileName(), QSettings::IniFormat);
    s.remove(settingsKey(key, name));
}

void RegistryStore::deleteKey(const QString &key)
{
    QSettings s(fileName(), QSettings::IniFormat);
    s.remove(normaliseKey(key));
}

QStringList RegistryStore::valueNames(const QString &key) const
{
    QSettings s(fileName(), QSettings::IniFormat);
    s.beginGroup(normaliseKey(key));
    return s.childKeys();
}
