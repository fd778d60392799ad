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

// The key under which the file holds a value. The store writes its keys
// lower-case, but a user edits the file by hand and spells them as they
// like ("[Software]" then "Norvanta\kestrin\players\PrintPaper=A4"); a
// registry matches key paths and value names without regard to case, so a
// key the exact spelling misses is looked for among all keys the same way.
// Empty when the file holds no such value.
QString storedKey(const QSettings &s, const QString &wanted)
{
    if (s.contains(wanted))
        return wanted;
    const QStringList all = s.allKeys();
    for (const QString &k : all)
        if (k.compare(wanted, Qt::CaseInsensitive) == 0)
            return k;
    return {};
}

// `wanted` with its leading key-path parts spelt as the file already spells
// them: the longest run of parts some stored key has (matched without
// regard to case) is taken from that key, so that a value added beside the
// ones a user wrote under "[Software]" goes into that section, not into a
// new "[software]" one.
QString spellAsStored(const QSettings &s, const QString &wanted)
{
    const QStringList parts = wanted.split(QLatin1Char('/'));
    QStringList best;
    const QStringList all = s.allKeys();
    for (const QString &k : all) {
        QStringList stored = k.split(QLatin1Char('/'));
        stored.removeLast(); // the value name is no part of a key path
        qsizetype n = 0;
        while (n < stored.size() && n + 1 < parts.size() && stored[n].compare(parts[n], Qt::CaseInsensitive) == 0)
            ++n;
        if (n > best.size())
            best = stored.mid(0, n);
    }
    return (best + parts.mid(best.size())).join(QLatin1Char('/'));
}

// A value the user spelt otherwise is replaced, not kept beside the new one;
// a new value goes under the key path as the file spells it.
void writeValue(QSettings &s, const QString &wanted, const QVariant &value)
{
    const QString stored = storedKey(s, wanted);
    s.setValue(stored.isEmpty() ? spellAsStored(s, wanted) : stored, value);
}

// Every key of the file under `group` (a normalised key path), in any spelling.
QStringList keysUnder(const QSettings &s, const QString &group)
{
    const QString prefix = group + QLatin1Char('/');
    QStringList out;
    const QStringList all = s.allKeys();
    for (const QString &k : all)
        if (k.startsWith(prefix, Qt::CaseInsensitive))
            out << k;
    return out;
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
    // The store writes key paths and value names lower-case.
    return normaliseKey(key) + QLatin1Char('/') + name.toLower();
}

bool RegistryStore::valueExists(const QString &key, const QString &name) const
{
    QSettings s(fileName(), QSettings::IniFormat);
    return !storedKey(s, settingsKey(key, name)).isEmpty();
}

QVariant RegistryStore::readValue(const QString &key, const QString &name, const QVariant &def) const
{
    QSettings s(fileName(), QSettings::IniFormat);
    const QString stored = storedKey(s, settingsKey(key, name));
    return stored.isEmpty() ? def : s.value(stored, def);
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
    writeValue(s, settingsKey(key, name), value);
}

void RegistryStore::writeString(const QString &key, const QString &name, const QString &value)
{
    QSettings s(fileName(), QSettings::IniFormat);
    writeValue(s, settingsKey(key, name), value);
}

void RegistryStore::writeBool(const QString &key, const QString &name, bool value)
{
    writeInteger(key, name, value ? 1 : 0);
}

void RegistryStore::deleteValue(const QString &key, const QString &name)
{
    QSettings s(fileName(), QSettings::IniFormat);
    const QString wanted = settingsKey(key, name);
    for (QString stored = storedKey(s, wanted); !stored.isEmpty(); stored = storedKey(s, wanted))
        s.remove(stored);
}

void RegistryStore::deleteKey(const QString &key)
{
    QSettings s(fileName(), QSettings::IniFormat);
    const QStringList keys = keysUnder(s, normaliseKey(key));
    for (const QString &k : keys)
        s.remove(k);
}

QStringList RegistryStore::valueNames(const QString &key) const
{
    QSettings s(fileName(), QSettings::IniFormat);
    const QString group = normaliseKey(key);
    QStringList names;
    const QStringList keys = keysUnder(s, group);
    for (const QString &k : keys) {
        const QString name = k.mid(group.size() + 1);
        if (!name.contains(QLatin1Char('/')) && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}
