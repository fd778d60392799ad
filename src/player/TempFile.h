// Temporary files of the player: every downloaded file and every extracted
// package member goes into a new file with the prefix "qmx" in the system's
// temporary folder, deleted by its owner after use.
#pragma once

#include <QString>

// A new, unique, empty "qmx" file, deleted when the holder goes out of
// scope unless released. Raises QbException when no file can be made.
class TTempFile
{
public:
    TTempFile();
    ~TTempFile();
    TTempFile(const TTempFile &) = delete;
    TTempFile &operator=(const TTempFile &) = delete;

    const QString &FileName() const { return m_name; }
    // Hands the file over to the caller, who then deletes it.
    QString Release();

private:
    QString m_name;
};

// Deletes a temporary file the caller owns; an empty name does nothing.
void RemoveTempFile(QString &fileName);
