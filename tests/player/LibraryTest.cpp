// The built server library, loaded as a host loads it: entry points, class
// factory, live-object count, self-registration.
#include "player/PlayerTestSupport.h"
#include "platform/settings/RegistryStore.h"

#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct Library {
    void *handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    DllRegisterServerFn registerServer = nullptr;
    DllUnregisterServerFn unregisterServer = nullptr;
};

// Loaded once and kept: a host unloads only when DllCanUnloadNow says so,
// and the test process ends soon after.
const Library &library()
{
    static Library lib = [] {
        Library l;
        l.handle = dlopen(QB_QUILLBRIGHTX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle)
            return l;
        l.getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(l.handle, "DllGetClassObject"));
        l.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(l.handle, "DllCanUnloadNow"));
        l.registerServer = reinterpret_cast<DllRegisterServerFn>(dlsym(l.handle, "DllRegisterServer"));
        l.unregisterServer = reinterpret_cast<DllUnregisterServerFn>(dlsym(l.handle, "DllUnregisterServer"));
        return l;
    }();
    return lib;
}

class ServerLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(library().handle, nullptr) << dlerror();
        ASSERT_NE(library().getClassObject, nullptr);
        ASSERT_NE(library().canUnloadNow, nullptr);
    }

    ComPtr<IQbClassFactory> factory()
    {
        ComPtr<IQbClassFactory> f;
        EXPECT_EQ(library().getClassObject(Quillbright::clsidQuillbrightX(), IQbClassFactory::iid(), f.out()), S_OK);
        return f;
    }
};

TEST_F(ServerLibrary, CannotUnloadWhileAControlLives)
{
    EXPECT_EQ(library().canUnloadNow(), S_OK);
    ComPtr<IQuillbright> first, second;
    {
        auto f = factory();
        ASSERT_TRUE(f);
        ASSERT_EQ(f->CreateInstance(nullptr, IQuillbright::iid(), first.out()), S_OK);
        ASSERT_EQ(f->CreateInstance(nullptr, IQbUnknown::iid(), second.out()), S_OK);
    }
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(library().canUnloadNow(), S_FALSE);

    // Each is a working control.
    DispId id = 0;
    ASSERT_EQ(first->GetIDsOfNames(QStringLiteral("version"), &id), S_OK);
    QVariantList args;
    QVariant v;
    ASSERT_EQ(first->Invoke(id, InvokePropertyGet, args, &v, nullptr), S_OK);
    EXPECT_EQ(v.toString(), QStringLiteral("4.6.2.0"));

    // A second reference to one control keeps it alive.
    auto persist = queryPtr<IQbPersistPropertyBag>(first.get());
    first.reset();
    EXPECT_EQ(library().canUnloadNow(), S_FALSE);
    persist.reset();
    EXPECT_EQ(library().canUnloadNow(), S_FALSE);
    second.reset();
    EXPECT_EQ(library().canUnloadNow(), S_OK);
}

TEST_F(ServerLibrary, LockServerHoldsTheLibrary)
{
    auto f = factory();
    ASSERT_TRUE(f);
    EXPECT_EQ(library().canUnloadNow(), S_OK) << "a factory reference alone does not hold the library";
    EXPECT_EQ(f->LockServer(true), S_OK);
    EXPECT_EQ(library().canUnloadNow(), S_FALSE);
    EXPECT_EQ(f->LockServer(false), S_OK);
    EXPECT_EQ(library().canUnloadNow(), S_OK);
}

TEST_F(ServerLibrary, FactoryRefusals)
{
    void *p = reinterpret_cast<void *>(1);
    EXPECT_EQ(library().getClassObject(Guid::createUuid(), IQbClassFactory::iid(), &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    auto f = factory();
    ASSERT_TRUE(f);
    RecordingSink outer;
    EXPECT_EQ(f->CreateInstance(&outer, IQbUnknown::iid(), &p), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(f->CreateInstance(nullptr, IQbClassFactory::iid(), &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    HResult fromThread = S_OK;
    std::thread t([&] {
        void *q = nullptr;
        fromThread = f->CreateInstance(nullptr, IQuillbright::iid(), &q);
    });
    t.join();
    EXPECT_EQ(fromThread, RPC_E_WRONG_THREAD);
    EXPECT_EQ(library().canUnloadNow(), S_OK);
}

TEST_F(ServerLibrary, RegistersAndUnregistersTheClass)
{
    ASSERT_NE(library().registerServer, nullptr);
    ASSERT_NE(library().unregisterServer, nullptr);
    QTemporaryDir dir;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    EXPECT_EQ(library().registerServer(), S_OK);

    RegistryStore::setRootFolder(dir.filePath(QStringLiteral("quillbrightx")));
    RegistryStore user(RegistryHive::CurrentUser);
    const QString key = QStringLiteral("Software\\Classes\\CLSID\\") +
                        Quillbright::clsidQuillbrightX().toString(QUuid::WithBraces).toUpper();
    EXPECT_TRUE(user.readString(key + QStringLiteral("\\InprocServer32"), QStringLiteral("Path")).endsWith(QStringLiteral("libquillbrightx.so")));
    EXPECT_EQ(user.readString(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel")), QStringLiteral("Apartment"));
    EXPECT_EQ(user.readString(key + QStringLiteral("\\MiscStatus"), QStringLiteral("Default")), QStringLiteral("73728"));
    EXPECT_EQ(library().unregisterServer(), S_OK);
    EXPECT_FALSE(user.valueExists(key + QStringLiteral("\\InprocServer32"), QStringLiteral("Path")));

    RegistryStore::setRootFolder({});
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
