// The built server library, loaded as a host loads it: entry points, class
// factory, live-object count, self-registration.
#include "player/PlayerTestSupport.h"
#include "platform/settings/RegistryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Loads the built library with dlopen and drives it through its exported entry points. One table
// of function pointers is filled on first use and shared by all the tests here that call into the
// library; the fixture checks it before each test and hands out class factories, which in turn
// create controls. The library keeps its own count of what is alive, so a test must release its
// controls and locks before it ends, or a later test that starts by expecting S_OK fails. The
// dependency test takes another path and parses the library file's bytes.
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
        // RTLD_NOW resolves every symbol at load, so a missing function shows up here as a null
        // handle instead of ending the process at its first call. RTLD_LOCAL keeps the library's
        // symbols out of later lookups by others.
        l.handle = dlopen(QB_QUILLBRIGHTX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle)
            return l;
        l.getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(l.handle, "DllGetClassObject"));
        l.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(l.handle, "DllCanUnloadNow"));
        // dlsym gives null for a missing export. SetUp does not check the two registration
        // functions, so the test that uses them has to.
        l.registerServer = reinterpret_cast<DllRegisterServerFn>(dlsym(l.handle, "DllRegisterServer"));
        l.unregisterServer = reinterpret_cast<DllUnregisterServerFn>(dlsym(l.handle, "DllUnregisterServer"));
        return l;
    }();
    return lib;
}

// The libraries an ELF shared object names as needed (DT_NEEDED), read from
// its dynamic section; empty when the file is not a 64-bit ELF object.
QStringList neededLibraries(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const char *data = bytes.constData();
    const auto size = size_t(bytes.size());
    Elf64_Ehdr eh;
    if (size < sizeof eh)
        return {};
    // Structures are copied out with memcpy because nothing aligns an offset in the file's bytes
    // for direct access through a struct pointer.
    std::memcpy(&eh, data, sizeof eh);
    // section() checks nothing itself and relies on this test for indexes below e_shnum. For
    // example, 30 headers of 64 bytes at offset 10000 need a file of at least 11920 bytes.
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shoff + size_t(eh.e_shnum) * sizeof(Elf64_Shdr) > size)
        return {};
    auto section = [&](size_t i) {
        Elf64_Shdr sh;
        std::memcpy(&sh, data + eh.e_shoff + i * sizeof sh, sizeof sh);
        return sh;
    };
    QStringList needed;
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr dyn = section(i);
        // For a dynamic section, sh_link is the index of the string table that holds its names, so
        // it must be a valid section index too.
        if (dyn.sh_type != SHT_DYNAMIC || dyn.sh_link >= eh.e_shnum || dyn.sh_offset + dyn.sh_size > size)
            continue;
        const Elf64_Shdr strtab = section(dyn.sh_link);
        // Only whole entries are read. The walk does not stop at DT_NULL, since such entries do
        // not match DT_NEEDED anyway.
        for (size_t off = 0; off + sizeof(Elf64_Dyn) <= dyn.sh_size; off += sizeof(Elf64_Dyn)) {
            Elf64_Dyn d;
            std::memcpy(&d, data + dyn.sh_offset + off, sizeof d);
            // d_val is an offset into the string table, not the file: with the table at 1000 and a
            // value of 27, the name starts at byte 1027 and runs to its terminating zero.
            if (d.d_tag == DT_NEEDED && d.d_un.d_val < strtab.sh_size && strtab.sh_offset + strtab.sh_size <= size)
                needed << QString::fromLatin1(data + strtab.sh_offset + d.d_un.d_val);
        }
    }
    return needed;
}

// What a host maps when it loads the library is what every start pays for:
// Qt's printing support, its network module, the zip library and giflib
// belong to the parts loaded on first use.
TEST(ServerLibraryFile, NeedsNoLibraryOfThePartsLoadedOnFirstUse)
{
    const QStringList needed = neededLibraries(QStringLiteral(QB_QUILLBRIGHTX_LIBRARY));
    // An unreadable file gives an empty list, which would pass every check below; finding a
    // library that must be there rules that out.
    ASSERT_TRUE(needed.contains(QStringLiteral("libQt6Widgets.so.6"))) << needed.join(' ').toStdString();
    for (const char *name : {"libQt6PrintSupport", "libQt6Network", "libzip", "libgif"})
        EXPECT_FALSE(needed.join(' ').contains(QLatin1String(name))) << name;
}

class ServerLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test calls through
        // these pointers while they are null.
        ASSERT_NE(library().handle, nullptr) << dlerror();
        ASSERT_NE(library().getClassObject, nullptr);
        ASSERT_NE(library().canUnloadNow, nullptr);
    }

    ComPtr<IQbClassFactory> factory()
    {
        ComPtr<IQbClassFactory> f;
        // A failure here does not stop the test, and the caller may get a null pointer; callers
        // assert on it before use.
        EXPECT_EQ(library().getClassObject(Quillbright::clsidQuillbrightX(), IQbClassFactory::iid(), f.out()), S_OK);
        return f;
    }
};

TEST_F(ServerLibrary, CannotUnloadWhileAControlLives)
{
    EXPECT_EQ(library().canUnloadNow(), S_OK);
    ComPtr<IQuillbright> first, second;
    {
        // The factory is released at the end of this block, so from there on the two controls
        // alone hold the library.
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
    // The first control now lives through persist only. Live controls go from two to one when
    // persist is reset and to none with second, and only that last step changes the answer to
    // S_OK.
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
    // The lock must be paired with this release, or the library would stay in use for the tests
    // that follow.
    EXPECT_EQ(f->LockServer(false), S_OK);
    EXPECT_EQ(library().canUnloadNow(), S_OK);
}

TEST_F(ServerLibrary, FactoryRefusals)
{
    // A non-null start value lets the check below show that the refused call cleared the pointer.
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
    // The factory was made on the test's main thread, so a call from here must be refused. The
    // result is read only after join, which orders the write before the read.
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
    // The library runs in this process and sees the same environment, so this must precede
    // registration for its entries to land in the temporary folder.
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

    // The root folder and the environment are process-wide and must not go on pointing into dir
    // once it is deleted. A null oldConfig means the variable was not set, which differs from set
    // but empty.
    RegistryStore::setRootFolder({});
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
