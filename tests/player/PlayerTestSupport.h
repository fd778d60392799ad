// Helpers of the control tests: a sink that records events, a host-side
// error log, and a test suite that shares one loopback course server.
#pragma once

#include "platform/com/ComBase.h"
#include "player/QuillbrightTypes.h"
#include "servers/StandInServer.h"

#include <QJsonArray>
#include <QList>
#include <gtest/gtest.h>

struct RecordedEvent {
    DispId id;
    QVariantList args;
};

class RecordingSink final : public IQbDispatch
{
public:
    HResult QueryInterface(const Guid &iid, void **object) override
    {
        if (iid == IQbUnknown::iid() || iid == IQbDispatch::iid() || iid == Quillbright::iidIQuillbrightEvents()) {
            *object = static_cast<IQbDispatch *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }
    HResult GetIDsOfNames(const QString &, DispId *) override { return E_NOTIMPL; }
    HResult Invoke(DispId id, unsigned, QVariantList &args, QVariant *, ExcepInfo *) override
    {
        events.append({id, args});
        if (id == Quillbright::OnKeyPress && replaceKeyWith >= 0)
            args[0] = QVariant::fromValue<short>(static_cast<short>(replaceKeyWith));
        return S_OK;
    }
    QList<DispId> ids() const
    {
        QList<DispId> out;
        for (const auto &e : events)
            out << e.id;
        return out;
    }

    QList<RecordedEvent> events;
    int replaceKeyWith = -1;
    std::uint32_t refs = 1;
};

class RecordingErrorLog final : public IQbErrorLog
{
public:
    HResult QueryInterface(const Guid &, void **object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    HResult AddError(const QString &name, const ExcepInfo &excep) override
    {
        errors.append({name, excep});
        return S_OK;
    }
    QList<QPair<QString, ExcepInfo>> errors;
};

// A test suite that shares one loopback course server: started once for the
// suite, its replies and request log cleared before each test.
class CourseServerSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_server = new testsupport::StandInServer(QStringLiteral("course_server.py")); }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override { server().reset(); }

    static testsupport::StandInServer &server() { return *s_server; }
    // The requests to /submit in the log, in order.
    static QJsonArray submits()
    {
        QJsonArray out;
        for (const auto &v : server().log())
            if (v.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/submit"))
                out.append(v);
        return out;
    }

private:
    inline static testsupport::StandInServer *s_server = nullptr;
};
