// The small object model of the in-process server: result codes, class and
// interface identifiers, and the interfaces through which a host and the
// library talk (unknown, class factory, dispatch, property bag, object
// safety, connection point, view object).
//
// Everything here is header-only and uses only Qt value types, so a host
// program can include it without linking the library; both sides share one
// Qt and one C++ ABI. Strings cross as QString, values as QVariant.
#pragma once

#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <cstdint>

class QWidget;

// ---------------------------------------------------------------------------
// Result codes. Negative means failure; the numbers are the usual automation
// ones so that logs read the same as a host developer expects.
using HResult = std::int32_t;

constexpr HResult qbResult(std::uint32_t v) { return static_cast<HResult>(v); }

inline constexpr HResult S_OK = 0;
inline constexpr HResult S_FALSE = 1;
inline constexpr HResult E_NOTIMPL = qbResult(0x80004001u);
inline constexpr HResult E_NOINTERFACE = qbResult(0x80004002u);
inline constexpr HResult E_POINTER = qbResult(0x80004003u);
inline constexpr HResult E_FAIL = qbResult(0x80004005u);
inline constexpr HResult E_UNEXPECTED = qbResult(0x8000FFFFu);
inline constexpr HResult E_INVALIDARG = qbResult(0x80070057u);
inline constexpr HResult E_OUTOFMEMORY = qbResult(0x8007000Eu);
inline constexpr HResult CLASS_E_NOAGGREGATION = qbResult(0x80040110u);
inline constexpr HResult CLASS_E_CLASSNOTAVAILABLE = qbResult(0x80040111u);
inline constexpr HResult CONNECT_E_NOCONNECTION = qbResult(0x80040200u);
inline constexpr HResult CONNECT_E_ADVISELIMIT = qbResult(0x80040201u);
inline constexpr HResult CONNECT_E_CANNOTCONNECT = qbResult(0x80040202u);
inline constexpr HResult SELFREG_E_CLASS = qbResult(0x80040201u);
inline constexpr HResult DISP_E_UNKNOWNINTERFACE = qbResult(0x80020001u);
inline constexpr HResult DISP_E_MEMBERNOTFOUND = qbResult(0x80020003u);
inline constexpr HResult DISP_E_PARAMNOTFOUND = qbResult(0x80020004u);
inline constexpr HResult DISP_E_TYPEMISMATCH = qbResult(0x80020005u);
inline constexpr HResult DISP_E_UNKNOWNNAME = qbResult(0x80020006u);
inline constexpr HResult DISP_E_EXCEPTION = qbResult(0x80020009u);
inline constexpr HResult DISP_E_OVERFLOW = qbResult(0x8002000Au);
inline constexpr HResult DISP_E_BADPARAMCOUNT = qbResult(0x8002000Eu);
inline constexpr HResult RPC_E_WRONG_THREAD = qbResult(0x8001010Eu);

inline constexpr bool succeeded(HResult hr) { return hr >= 0; }
inline constexpr bool failed(HResult hr) { return hr < 0; }

// "0x80004005" for logs and host output.
inline QString hresultText(HResult hr)
{
    return QStringLiteral("0x%1").arg(static_cast<std::uint32_t>(hr), 8, 16, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------
// Identifiers. A QUuid is 16 bytes, compares by value and reads and writes
// the "{xxxxxxxx-...}" form.
using Guid = QUuid;

using DispId = std::int32_t;
inline constexpr DispId DISPID_UNKNOWN = -1;
inline constexpr DispId DISPID_ENABLED = -514;

// An automation boolean: -1 true, 0 false.
using VariantBool = std::int16_t;
inline constexpr VariantBool VARIANT_TRUE = -1;
inline constexpr VariantBool VARIANT_FALSE = 0;

// ---------------------------------------------------------------------------
// Interfaces. Each has a static `iid()`; `queryInterface<T>` uses it.

class IQbUnknown
{
public:
    static Guid iid() { return Guid(QStringLiteral("{00000000-0000-0000-C000-000000000046}")); }
    virtual HResult QueryInterface(const Guid &iid, void **object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IQbUnknown() = default;
};

template <class T>
T *queryInterface(IQbUnknown *unknown)
{
    void *p = nullptr;
    if (!unknown || failed(unknown->QueryInterface(T::iid(), &p)))
        return nullptr;
    return static_cast<T *>(p);
}

// Holds one reference; releases it when it goes.
template <class T>
class ComPtr
{
public:
    ComPtr() = default;
    // Takes over a reference the caller already owns.
    static ComPtr adopt(T *p)
    {
        ComPtr c;
        c.m_p = p;
        return c;
    }
    explicit ComPtr(T *p) : m_p(p) { if (m_p) m_p->AddRef(); }
    ComPtr(const ComPtr &o) : m_p(o.m_p) { if (m_p) m_p->AddRef(); }
    ComPtr(ComPtr &&o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ComPtr &operator=(ComPtr o) noexcept { std::swap(m_p, o.m_p); return *this; }
    ~ComPtr() { reset(); }
    void reset() { if (m_p) { T *p = m_p; m_p = nullptr; p->Release(); } }
    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // Out parameter for calls that hand back a new reference.
    void **out() { reset(); return reinterpret_cast<void **>(&m_p); }

private:
    T *m_p = nullptr;
};

template <class T>
ComPtr<T> queryPtr(IQbUnknown *unknown)
{
    return ComPtr<T>::adopt(queryInterface<T>(unknown));
}

class IQbClassFactory : public IQbUnknown
{
public:
    static Guid iid() { return Guid(QStringLiteral("{00000001-0000-0000-C000-000000000046}")); }
    virtual HResult CreateInstance(IQbUnknown *outer, const Guid &iid, void **object) = 0;
    virtual HResult LockServer(bool lock) = 0;
};

// Details of an exception raised inside an automation member.
struct ExcepInfo {
    HResult scode = 0;
    QString source;
    QString description;
};

enum InvokeKind : unsigned {
    InvokeMethod = 1,
    InvokePropertyGet = 2,
    InvokePropertyPut = 4,
};

// Name-based access to properties and methods. `args` are in call order
// (the first parameter first); a by-reference parameter may be changed by
// the callee and is read back by the caller.
class IQbDispatch : public IQbUnknown
{
public:
    static Guid iid() { return Guid(QStringLiteral("{00020400-0000-0000-C000-000000000046}")); }
    virtual HResult GetIDsOfNames(const QString &name, DispId *id) = 0;
    virtual HResult Invoke(DispId id, unsigned kind, QVariantList &args, QVariant *result, ExcepInfo *excep) = 0;
};

class IQbErrorLog : public IQbUnknown
{
public:
    static Guid iid() { return Guid(QStringLiteral("{3127CA40-446E-11CE-8135-00AA004BB851}")); }
    virtual HResult AddError(const QString &propertyName, const ExcepInfo &excep) = 0;
};

// A host's named values (the PARAM elements of a page).
class IQbPropertyBag : public IQbUnknown
{
public:
    static Guid iid() { return Guid(QStringLiteral("{55272A00-42CB-11CE-8135-00AA004BB851}")); }
    // E_INVALIDARG when the bag has no value of that name.
    virtual HResult Read(const QString &name, QVariant *value, IQbErrorLog *log) = 0;
    virtual HResult Write(const QString &name, const QVariant &value) = 0;
};

class IQbPersistPropertyBag : public IQbUnknown
{
public:
    static Guid iid() { return Guid(QStringLiteral("{37D84F60-42CB-11CE-8135-00AA004BB851}")); }
    virtual HResult GetClassID(Guid *clsid) = 0;
    virtual HResult InitNew() = 0;
    virtual HResult Load(IQbPropertyBag *bag, IQbErrorLog *log) = 0;
    virtual HResult Save(IQbPropertyBag *bag, bool clearDirty, bool saveAll) = 0;
};

inline constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_CALLER = 1;
inline constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_DATA = 2;

class IQbObjectSafety : public IQbUnknown
{
public:
    static Guid iid() { return Guid(QStringLiteral("{CB5BDC81-93C1-11CF-8F20-00805F2CD064}")); }
    virtual HResult GetInterfaceSafetyOptions(const Guid &iid, std::uint32_t *supported, std::uint32_t *enabled) = 0;
    virtual HResult SetInterfaceSafetyOptions(const Guid &iid, std::uint32_t mask, std::uint32_t enabled) = 0;
};

// Where a host connects its event sink (a dispatch interface that receives
// the events by their dispatch ids).
class IQbConnectionPoint : public IQbUnknown
{
public:
    static Guid iid() { return Guid(QStringLiteral("{B196B286-BAB4-101A-B69C-00AA00341D07}")); }
    virtual HResult GetConnectionInterface(Guid *iid) = 0;
    virtual HResult Advise(IQbUnknown *sink, std::uint32_t *cookie) = 0;
    virtual HResult Unadvise(std::uint32_t cookie) = 0;
};

class IQbConnectionPointContainer : public IQbUnknown
{
public:
    static Guid iid() { return Guid(QStringLiteral("{B196B284-BAB4-101A-B69C-00AA00341D07}")); }
    virtual HResult FindConnectionPoint(const Guid &iid, IQbConnectionPoint **point) = 0;
};

// The control's widget, for the host to place in its window, show, or
// render. The widget stays owned by the control object.
class IQbViewObject : public IQbUnknown
{
public:
    static Guid iid() { return Guid(QStringLiteral("{0000010D-0000-0000-C000-000000000046}")); }
    virtual HResult GetWidget(QWidget **widget) = 0;
};

// Exported entry points of an in-process server library.
extern "C" {
using DllGetClassObjectFn = HResult (*)(const Guid &clsid, const Guid &iid, void **object);
using DllCanUnloadNowFn = HResult (*)();
using DllRegisterServerFn = HResult (*)();
using DllUnregisterServerFn = HResult (*)();
}
