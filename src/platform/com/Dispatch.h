// One member table per automation interface drives everything the host can
// do by name: name -> dispatch id lookup (without regard to case, as script
// hosts expect), invocation with argument coercion, and the order in which a
// property bag is loaded (the table's order).
//
// A member that throws has its exception turned into DISP_E_EXCEPTION with
// the message in ExcepInfo; what the member did before the throw stays done.
#pragma once

#include "platform/com/ComBase.h"
#include "platform/core/Exception.h"

#include <QList>
#include <functional>
#include <vector>

// Raised by members whose work cannot be done; the message reaches the host.
QB_DECLARE_EXCEPTION(EAutomationError, QbException);

enum class AutoType { Void, Bool, Short, Long, Text, Variant };

enum class MemberKind { Method, Property, ReadOnlyProperty };

namespace Automation {

// Converts a value to an automation type the way a put or a call argument is
// converted: booleans from numbers ("any non-zero is true") and from the
// words True/False; integers from text (locale-free) and from reals (rounded
// half to even), with range checks; text from anything. Booleans come out
// as VariantBool (-1/0) in a QVariant of type short.
HResult coerce(const QVariant &in, AutoType type, QVariant *out);

QVariant fromBool(bool value);
bool toBool(const QVariant &coerced);

// Text for a value in logs and host output: booleans -1/0, numbers locale-free.
QString valueText(const QVariant &value);

const char *typeName(AutoType type);

} // namespace Automation

template <class T>
struct DispMember {
    QString name;
    DispId id = 0;
    MemberKind kind = MemberKind::Method;
    AutoType type = AutoType::Void;          // property type or method result
    QList<AutoType> params;                  // method parameters
    std::function<QVariant(T &)> get;        // property get
    std::function<void(T &, const QVariant &)> put; // property put (value coerced)
    std::function<QVariant(T &, const QVariantList &)> call; // method (arguments coerced)

};

template <class T>
class DispatchTable
{
public:
    using Member = DispMember<T>;

    DispatchTable &property(const QString &name, DispId id, AutoType type, std::function<QVariant(T &)> get,
                            std::function<void(T &, const QVariant &)> put)
    {
        Member m;
        m.name = name;
        m.id = id;
        m.kind = put ? MemberKind::Property : MemberKind::ReadOnlyProperty;
        m.type = type;
        m.get = std::move(get);
        m.put = std::move(put);
        m_members.push_back(std::move(m));
        return *this;
    }

    DispatchTable &method(const QString &name, DispId id, AutoType result, QList<AutoType> params,
                          std::function<QVariant(T &, const QVariantList &)> call)
    {
        Member m;
        m.name = name;
        m.id = id;
        m.kind = MemberKind::Method;
        m.type = result;
        m.params = std::move(params);
        m.call = std::move(call);
        m_members.push_back(std::move(m));
        return *this;
    }

    const std::vector<Member> &members() const { return m_members; }

    const Member *find(DispId id) const
    {
        for (const Member &m : m_members)
            if (m.id == id)
                return &m;
        return nullptr;
    }

    HResult idOfName(const QString &name, DispId *id) const
    {
        if (!id)
            return E_POINTER;
        for (const Member &m : m_members)
            if (m.name.compare(name, Qt::CaseInsensitive) == 0) {
                *id = m.id;
                return S_OK;
            }
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    // Names of the properties with both a get and a put, in member order:
    // the order in which a property bag is read.
    QStringList persistedProperties() const
    {
        QStringList names;
        for (const Member &m : m_members)
            if (m.kind == MemberKind::Property)
                names << m.name;
        return names;
    }

    HResult invoke(T &object, DispId id, unsigned kind, QVariantList &args, QVariant *result, ExcepInfo *excep,
                   const QString &source) const
    {
        const Member *m = find(id);
        if (!m)
            return DISP_E_MEMBERNOTFOUND;
        try {
            if (kind & InvokePropertyPut) {
                if (m->kind != MemberKind::Property)
                    return DISP_E_MEMBERNOTFOUND;
                if (args.size() != 1)
                    return DISP_E_BADPARAMCOUNT;
                QVariant value;
                const HResult hr = Automation::coerce(args[0], m->type, &value);
                if (failed(hr))
                    return hr;
                m->put(object, value);
                return S_OK;
            }
            if (m->kind == MemberKind::Method) {
                if (!(kind & InvokeMethod))
                    return DISP_E_MEMBERNOTFOUND;
                if (args.size() != m->params.size())
                    return DISP_E_BADPARAMCOUNT;
                QVariantList coerced;
                for (int i = 0; i < args.size(); ++i) {
                    QVariant v;
                    const HResult hr = Automation::coerce(args[i], m->params[i], &v);
                    if (failed(hr))
                        return hr;
                    coerced << v;
                }
                QVariant r = m->call(object, coerced);
                if (result)
                    *result = r;
                return S_OK;
            }
            if (!(kind & InvokePropertyGet))
                return DISP_E_MEMBERNOTFOUND;
            if (!args.isEmpty())
                return DISP_E_BADPARAMCOUNT;
            QVariant r = m->get(object);
            if (result)
                *result = r;
            return S_OK;
        } catch (const QbException &e) {
            return fail(excep, source, e.message());
        } catch (const std::exception &e) {
            return fail(excep, source, QString::fromUtf8(e.what()));
        }
    }

private:
    static HResult fail(ExcepInfo *excep, const QString &source, const QString &message)
    {
        if (excep) {
            excep->scode = E_FAIL;
            excep->source = source;
            excep->description = message;
        }
        return DISP_E_EXCEPTION;
    }

    std::vector<Member> m_members;
};
