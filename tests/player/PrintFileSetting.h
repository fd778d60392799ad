// For the printing tests through qbhost: points the "PrintFile" setting (the
// PDF that printing writes on a machine without a printer) at a file of a
// temporary folder for the lifetime of the object, and reads that PDF's text
// back with pdftotext.
#pragma once

#include "common/WaitLimit.h"
#include "platform/settings/RegistryStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class PrintFileSetting
{
public:
    PrintFileSetting()
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
        RegistryStore::setRootFolder(m_dir.filePath(QStringLiteral("quillbrightx")));
        RegistryStore().writeString(QStringLiteral("Software\\Norvanta\\kestrin\\players"), QStringLiteral("PrintFile"),
                                    pdf());
        RegistryStore::setRootFolder({});
    }
    ~PrintFileSetting()
    {
        if (m_oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    PrintFileSetting(const PrintFileSetting &) = delete;
    PrintFileSetting &operator=(const PrintFileSetting &) = delete;

    QString pdf() const { return m_dir.filePath(QStringLiteral("out/printout.pdf")); }
    const QTemporaryDir &dir() const { return m_dir; }
    // The PDF's text, laid out as on the page.
    QString pdfText() const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf(), QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
};

} // namespace testsupport
