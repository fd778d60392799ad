// Base of every exception the system raises. It carries the English message
// that callers show or log, as a QString so no text is lost to encodings.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class QbException : public std::exception
{
public:
    explicit QbException(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Declares an exception class derived from `Base` with the same constructor.
#define QB_DECLARE_EXCEPTION(Name, Base)                                                           \
    class Name : public Base                                                                       \
    {                                                                                              \
    public:                                                                                        \
        using Base::Base;                                                                          \
    }
