/*
 * Makes a uniquely named empty file and afterwards tracks it by name alone, an empty name meaning
 * there is nothing left to delete.
 */
#include "player/TempFile.h"

#include "platform/core/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

TTempFile::TTempFile()
{
    QTemporaryFile f(QDir::tempPath() + QStringLiteral("/qmxXXXXXX"));
    // Otherwise the local QTemporaryFile would delete the file as the constructor returns.
    f.setAutoRemove(false);
    if (!f.open())
        throw QbException(QStringLiteral("Cannot create a temporary file: %1").arg(f.errorString()));
    m_name = f.fileName();
}

TTempFile::~TTempFile()
{
    if (!m_name.isEmpty())
        QFile::remove(m_name);
}

QString TTempFile::Release()
{
    QString name = m_name;
    m_name.clear();
    return name;
}

void RemoveTempFile(QString &fileName)
{
    if (!fileName.isEmpty())
        QFile::remove(fileName);
    fileName.clear();
}
