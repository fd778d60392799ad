// The object the class factory hands to a host: it owns one TQuillbrightX
// form and exposes it through the control's interfaces (IQuillbright
// dispatch, property bag, object safety, the event connection point and the
// view object). Every call except reference counting must come from the
// thread that owns the form; others get RPC_E_WRONG_THREAD. While alive it
// holds a lock on the server module, so DllCanUnloadNow answers S_FALSE.
#pragma once

#include "player/QuillbrightTypes.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"

#include <QPointer>
#include <memory>

#include "player/QuillbrightX.h"

class TQuillbrightXControl final : public ComObject<TQuillbrightXControl, IQuillbright, IQbPersistPropertyBag,
                                                     IQbObjectSafety, IQbConnectionPointContainer, IQbViewObject>
{
public:
    // Makes the control in the calling thread (which must be the GUI
    // thread) and answers the interface asked for.
    static HResult create(const Guid &iid, void **object);

    // IQbDispatch
    HResult GetIDsOfNames(const QString &name, DispId *id) override;
    HResult Invoke(DispId id, unsigned kind, QVariantList &args, QVariant *result, ExcepInfo *excep) override;

    // IQbPersistPropertyBag
    HResult GetClassID(Guid *clsid) override;
    HResult InitNew() override;
    HResult Load(IQbPropertyBag *bag, IQbErrorLog *log) override;
    HResult Save(IQbPropertyBag *bag, bool clearDirty, bool saveAll) override;

    // IQbObjectSafety
    HResult GetInterfaceSafetyOptions(const Guid &iid, std::uint32_t *supported, std::uint32_t *enabled) override;
    HResult SetInterfaceSafetyOptions(const Guid &iid, std::uint32_t mask, std::uint32_t enabled) override;

    // IQbConnectionPointContainer
    HResult FindConnectionPoint(const Guid &iid, IQbConnectionPoint **point) override;

    // IQbViewObject
    HResult GetWidget(QWidget **widget) override;

    TQuillbrightX *form() const { return m_form; }

private:
    friend ComObject;
    TQuillbrightXControl();
    ~TQuillbrightXControl() override;
    bool wrongThread() const;
    void sinkChanged();
    // Plain dispatch is served by the control's own dispatch interface.
    void *queryOther(const Guid &iid);

    ComModuleLock m_moduleLock;
    QPointer<TQuillbrightX> m_form;
    SingleConnectionPoint m_events;
};
