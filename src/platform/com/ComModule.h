// The in-process server's module state: the count of live objects and
// server locks that `DllCanUnloadNow` answers from, the registry of class
// factories that `DllGetClassObject` serves, and self-registration.
#pragma once

#include "platform/com/ComBase.h"

#include <functional>

// Creates a new object and answers the interface asked for.
using ComCreator = std::function<HResult(const Guid &iid, void **object)>;

struct ComClassInfo {
    Guid clsid;
    QString className;       // coclass name, e.g. "QuillbrightX"
    QString description;     // shown by registry tools
    QString progId;
    QString threadingModel;  // "Apartment"
    quint32 miscStatus = 0;
    int toolboxBitmap = 0;
    Guid typeLib;
    QString typeLibVersion;
};

namespace ComModule {

// Live objects and LockServer(true) calls of the server.
void lock();
void unlock();
int lockCount();

// Registers a class factory for a coclass; a second registration of the
// same class replaces the first.
void registerClass(const ComClassInfo &info, ComCreator creator);
void unregisterAll();
QList<ComClassInfo> registeredClasses();

HResult getClassObject(const Guid &clsid, const Guid &iid, void **object);
HResult canUnloadNow();

// Writes (or removes) the classes' keys under "Software\Classes\CLSID" of
// the current user's registry store; `libraryPath` is the server file.
HResult registerServer(const QString &libraryPath);
HResult unregisterServer();

} // namespace ComModule

// Holds a module lock for the lifetime of an object.
class ComModuleLock
{
public:
    ComModuleLock() { ComModule::lock(); }
    ~ComModuleLock() { ComModule::unlock(); }
    ComModuleLock(const ComModuleLock &) = delete;
    ComModuleLock &operator=(const ComModuleLock &) = delete;
};
