/*
 * Keeps the server's lock count and its list of class factories, and writes or removes the
 * classes' keys in the registry store. registerClass fills the list; getClassObject then finds a
 * factory by clsid, and the factory's CreateInstance hands over to the stored creator. One mutex
 * guards the list, while the lock count is an atomic used without it. registerServer and
 * unregisterServer cover just the classes registered at that moment, so they must run after
 * registerClass and before unregisterAll.
 */
#include "platform/com/ComModule.h"

#include "platform/com/ComObject.h"

#include "platform/settings/RegistryStore.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace {

std::atomic<int> g_locks{0};

// The factory object of one coclass. It lives as long as its registration;
// references a host takes do not keep the server loaded, LockServer does.
class ClassFactory final : public ComObject<ClassFactory, IQbClassFactory>
{
public:
    ClassFactory(ComClassInfo info, ComCreator creator) : m_info(std::move(info)), m_creator(std::move(creator)) {}

    HResult CreateInstance(IQbUnknown *outer, const Guid &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return m_creator(iid, object);
    }
    HResult LockServer(bool lock) override
    {
        // Calls are counted, not kept as a flag: after two locks and one unlock the count is still
        // 1, and canUnloadNow answers S_FALSE.
        lock ? ComModule::lock() : ComModule::unlock();
        return S_OK;
    }

    // The registry drops its reference; a factory still held by a host
    // frees itself on its last release.
    void retire()
    {
        // Set before Release: if the registry's reference is the last one, lastReleased runs
        // inside that call and deletes only when it sees the flag.
        m_retired = true;
        Release();
    }

    const ComClassInfo &info() const { return m_info; }

private:
    friend ComObject;
    ~ClassFactory() override = default;
    // The registry's reference keeps the factory until it is retired.
    void lastReleased()
    {
        if (m_retired)
            delete this;
    }

    ComClassInfo m_info;
    ComCreator m_creator;
    bool m_retired = false;
};

QMutex g_mutex;

// Never destroyed: the library's unload step may still unregister after
// the library's static objects are gone.
QList<ClassFactory *> &factories()
{
    static auto *list = new QList<ClassFactory *>;
    return *list;
}

// Shared by registration and removal, so that both build the same path, with the clsid in braces
// and upper case.
QString classKey(const Guid &clsid)
{
    return QStringLiteral("Software\\Classes\\CLSID\\") + clsid.toString(QUuid::WithBraces).toUpper();
}

} // namespace

namespace ComModule {

void lock() { ++g_locks; }
void unlock() { --g_locks; }
int lockCount() { return g_locks.load(); }

void registerClass(const ComClassInfo &info, ComCreator creator)
{
    // Held over both the removal and the append, so getClassObject cannot find the class missing
    // while it is being replaced.
    QMutexLocker locker(&g_mutex);
    auto &list = factories();
    for (int i = 0; i < list.size(); ++i)
        if (list[i]->info().clsid == info.clsid) {
            // This may delete the factory, so its pointer leaves the list at once. One match is
            // enough, as a clsid is listed once.
            list[i]->retire();
            list.removeAt(i);
            break;
        }
    // A new factory starts with a count of one, which is the registry's reference.
    list.append(new ClassFactory(info, std::move(creator)));
}

void unregisterAll()
{
    QMutexLocker locker(&g_mutex);
    for (ClassFactory *f : factories())
        f->retire();
    factories().clear();
}

QList<ComClassInfo> registeredClasses()
{
    QMutexLocker locker(&g_mutex);
    // Copies are returned, so callers can go through them, and write to the store, without holding
    // the mutex.
    QList<ComClassInfo> out;
    for (ClassFactory *f : factories())
        out << f->info();
    return out;
}

HResult getClassObject(const Guid &clsid, const Guid &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // QueryInterface runs under the mutex too, so the factory cannot be retired between being
    // found and gaining the caller's reference.
    QMutexLocker locker(&g_mutex);
    for (ClassFactory *f : factories())
        if (f->info().clsid == clsid)
            return f->QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

// S_FALSE also passes succeeded(), so a caller must compare the answer with S_OK.
HResult canUnloadNow() { return lockCount() == 0 ? S_OK : S_FALSE; }

HResult registerServer(const QString &libraryPath)
{
    RegistryStore store(RegistryHive::CurrentUser);
    for (const ComClassInfo &c : registeredClasses()) {
        const QString key = classKey(c.clsid);
        store.writeString(key, QStringLiteral("Name"), c.description);
        store.writeString(key, QStringLiteral("ProgID"), c.progId);
        store.writeString(key + QStringLiteral("\\InprocServer32"), QStringLiteral("Path"), libraryPath);
        store.writeString(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), c.threadingModel);
        store.writeString(key + QStringLiteral("\\MiscStatus"), QStringLiteral("Default"), QString::number(c.miscStatus));
        store.writeString(key + QStringLiteral("\\ToolboxBitmap32"), QStringLiteral("Default"),
                          libraryPath + QStringLiteral(", ") + QString::number(c.toolboxBitmap));
        store.writeString(key + QStringLiteral("\\TypeLib"), QStringLiteral("Default"), c.typeLib.toString(QUuid::WithBraces).toUpper());
        store.writeString(key + QStringLiteral("\\Version"), QStringLiteral("Default"), c.typeLibVersion);
        if (!c.progId.isEmpty())
            store.writeString(QStringLiteral("Software\\Classes\\") + c.progId + QStringLiteral("\\CLSID"),
                              QStringLiteral("Default"), c.clsid.toString(QUuid::WithBraces).toUpper());
    }
    return S_OK;
}

HResult unregisterServer()
{
    RegistryStore store(RegistryHive::CurrentUser);
    for (const ComClassInfo &c : registeredClasses()) {
        store.deleteKey(classKey(c.clsid));
        // With an empty progId the path would name the parent of all the classes instead of this
        // class's own key.
        if (!c.progId.isEmpty())
            store.deleteKey(QStringLiteral("Software\\Classes\\") + c.progId);
    }
    return S_OK;
}

} // namespace ComModule
