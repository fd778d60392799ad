// Persistent configuration values, kept under the key paths and value names
// the rest of the system knows them by (for example the download time-out,
// value "timeout" under "Software\\Norvanta\\kestrin\\players").
//
// Each hive is one INI file in a root folder: by default the user's
// configuration folder, "quillbrightx" below it; tests point the root at a
// temporary folder with `setRootFolder`. Key paths use backslashes; key
// paths and value names are matched without regard to case, as registry
// ones are, whatever spelling the file holds them in.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

enum class RegistryHive { LocalMachine, CurrentUser };

class RegistryStore
{
public:
    explicit RegistryStore(RegistryHive hive = RegistryHive::CurrentUser);

    // Root folder of the INI files; empty restores the default.
    static void setRootFolder(const QString &folder);
    static QString rootFolder();
    QString fileName() const;

    bool valueExists(const QString &key, const QString &name) const;
    QVariant readValue(const QString &key, const QString &name, const QVariant &def = {}) const;
    // A stored value that does not read as an integer gives the default.
    int readInteger(const QString &key, const QString &name, int def) const;
    QString readString(const QString &key, const QString &name, const QString &def = {}) const;
    bool readBool(const QString &key, const QString &name, bool def) const;

    void writeInteger(const QString &key, const QString &name, int value);
    void writeString(const QString &key, const QString &name, const QString &value);
    void writeBool(const QString &key, const QString &name, bool value);
    void deleteValue(const QString &key, const QString &name);
    void deleteKey(const QString &key);
    QStringList valueNames(const QString &key) const;

private:
    QString settingsKey(const QString &key, const QString &name) const;
    RegistryHive m_hive;
};
