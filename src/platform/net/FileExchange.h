// A local file read as a download (problems and media opened from disk):
// the reply has no status, its headers give the file's length and time, and
// its events arrive from the event loop as a web reply's would, so callers
// wait for either in the same way.
#pragma once

#include "platform/net/HttpExchange.h"

#include <QFile>
#include <QObject>

namespace net {

class FileExchange final : public HttpExchange
{
public:
    // Without a file name, the exchange fails as a missing file does.
    FileExchange(const QString &fileName, HttpExchangeEvents *events);
    ~FileExchange() override = default;

    qint64 bytesAvailable() const override;
    qint64 read(char *data, qint64 maxSize) override;
    int status() const override { return 0; }
    QString reasonPhrase() const override { return {}; }
    QList<QPair<QByteArray, QByteArray>> rawHeaders() const override;
    quint32 resultCode() const override;
    void abort() override;

private:
    void deliver();
    void finish();

    HttpExchangeEvents *m_events;
    QObject m_context; // a pending delivery ends with the exchange
    QFile m_file;
    bool m_opened = false;
    bool m_aborted = false;
    bool m_finished = false;
};

} // namespace net
