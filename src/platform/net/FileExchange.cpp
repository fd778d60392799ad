/*
 * Reads a local file for one download: construction opens it and queues deliver(), which reports
 * the whole length as progress, then data to read, then the end. After an abort or a failed open,
 * reads give -1 and resultCode() holds the reason.
 */
#include "platform/net/FileExchange.h"

#include "platform/net/NetErrors.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

namespace net {

FileExchange::FileExchange(const QString &fileName, HttpExchangeEvents *events) : m_events(events), m_file(fileName)
{
    m_opened = !fileName.isEmpty() && !QFileInfo(fileName).isDir() && m_file.open(QIODevice::ReadOnly);
    // Queued, so the creator has stored the exchange before the first report arrives.
    QMetaObject::invokeMethod(&m_context, [this] { deliver(); }, Qt::QueuedConnection);
}

qint64 FileExchange::bytesAvailable() const
{
    return m_opened && !m_aborted ? m_file.size() - m_file.pos() : 0;
}

qint64 FileExchange::read(char *data, qint64 maxSize)
{
    return m_opened && !m_aborted ? m_file.read(data, maxSize) : -1;
}

QList<QPair<QByteArray, QByteArray>> FileExchange::rawHeaders() const
{
    if (!m_opened)
        return {};
    const QDateTime modified = QFileInfo(m_file).lastModified().toUTC();
    return {{"Content-Length", QByteArray::number(m_file.size())},
            {"Last-Modified", QLocale::c().toString(modified, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1()}};
}

quint32 FileExchange::resultCode() const
{
    if (m_aborted)
        return kErrAbort;
    return m_opened ? kOk : kErrDownloadFailure;
}

void FileExchange::deliver()
{
    // Either report may destroy this exchange, so the guard is tested before m_finished, which
    // would then be gone.
    QPointer<QObject> alive(&m_context);
    if (m_opened) {
        m_events->exchangeProgress(m_file.size(), m_file.size());
        if (!alive || m_finished)
            return;
        m_events->exchangeReadyRead();
        if (!alive || m_finished)
            return;
    }
    finish();
}

void FileExchange::finish()
{
    if (m_finished)
        return;
    // Set before the report, since the receiver may free this object during it.
    m_finished = true;
    m_events->exchangeFinished();
}

void FileExchange::abort()
{
    if (m_finished)
        return;
    m_aborted = true;
    m_file.close();
    finish();
}

} // namespace net
