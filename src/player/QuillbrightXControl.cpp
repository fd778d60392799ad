/*
 * Gives a host a reference-counted object around one player form. create checks that the call
 * comes from the GUI thread and builds the form, hidden in a parking widget until the host places
 * it. Calls by id then pass through Invoke to the form, while the connection point passes the
 * host's sink to it. On destruction the form is closed while the sink is still connected, then
 * disconnected, then deleted.
 */
#include "player/QuillbrightXControl.h"

#include "player/QuillbrightX.h"
#include "player/ThreadUiState.h"

#include <QApplication>
#include <QThread>

HResult TQuillbrightXControl::create(const Guid &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // A plain QCoreApplication is not enough, hence the cast and not just a null test.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return E_UNEXPECTED; // widgets need the host's application object
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return RPC_E_WRONG_THREAD;
    TQuillbrightXControl *control = nullptr;
    // Exceptions are turned into a return code, since the caller expects only an HResult.
    try {
        control = new TQuillbrightXControl;
    } catch (const std::exception &e) {
        qWarning("QuillbrightX: the control could not be created: %s", e.what());
        return E_FAIL;
    }
    const HResult hr = control->QueryInterface(iid, object);
    // Gives up the creating reference. If QueryInterface failed, this was the last one and the
    // control is destroyed here.
    control->Release();
    return hr;
}

TQuillbrightXControl::TQuillbrightXControl()
    : m_events(static_cast<IQuillbright *>(this), Quillbright::iidIQuillbrightEvents(), [this] { sinkChanged(); })
{
    // Until the host gives it a place, the form waits in the thread's
    // parking widget.
    m_events.setCallGuard([this] { return wrongThread() ? RPC_E_WRONG_THREAD : S_OK; });
    // Held by unique_ptr until it is ready, so an exception in Construct or Initialize deletes the
    // half-built form.
    std::unique_ptr<TQuillbrightX> form(new TQuillbrightX(ThreadUiState::ParkingWindow()));
    form->Construct();
    form->Initialize();
    m_form = form.release();
}

// The order matters: closing may raise OnDestroy and post results, so the sink is cleared only
// afterwards. On a foreign thread the closing step is skipped and deleteLater leaves the deletion
// to the form's own thread.
TQuillbrightXControl::~TQuillbrightXControl()
{
    if (m_form && ThreadUiState::isOwnerThread(m_form))
        m_form->BeforeClose(); // may post: before the form is destroyed
    m_events.clear();
    // Tested again, because closing can run host code and the form may be gone by now.
    if (m_form) {
        if (ThreadUiState::isOwnerThread(m_form))
            delete m_form.data();
        else
            m_form->deleteLater();
    }
}

// Answers false when the form no longer exists, so callers that need the form must test m_form as
// well.
bool TQuillbrightXControl::wrongThread() const { return m_form && !ThreadUiState::isOwnerThread(m_form); }

void TQuillbrightXControl::sinkChanged()
{
    if (m_form)
        m_form->setEventSink(m_events.sink());
}

void *TQuillbrightXControl::queryOther(const Guid &iid)
{
    // IQuillbright derives from the dispatch interface, so the same pointer serves both.
    return iid == IQbDispatch::iid() ? static_cast<IQuillbright *>(this) : nullptr;
}

// Needs neither the form nor its thread, because the table is static and is only read.
HResult TQuillbrightXControl::GetIDsOfNames(const QString &name, DispId *id)
{
    return TQuillbrightX::memberTable().idOfName(name, id);
}

HResult TQuillbrightXControl::Invoke(DispId id, unsigned kind, QVariantList &args, QVariant *result, ExcepInfo *excep)
{
    if (wrongThread())
        return RPC_E_WRONG_THREAD;
    if (!m_form)
        return E_UNEXPECTED;
    return m_form->invoke(id, kind, args, result, excep);
}

HResult TQuillbrightXControl::GetClassID(Guid *clsid)
{
    if (!clsid)
        return E_POINTER;
    if (m_form)
        m_form->GetPersistClassID(clsid);
    *clsid = Quillbright::clsidQuillbrightX();
    return S_OK;
}

HResult TQuillbrightXControl::InitNew() { return wrongThread() ? RPC_E_WRONG_THREAD : S_OK; }

HResult TQuillbrightXControl::Load(IQbPropertyBag *bag, IQbErrorLog *log)
{
    if (wrongThread())
        return RPC_E_WRONG_THREAD;
    if (!m_form)
        return E_UNEXPECTED;
    try {
        return m_form->LoadPropertyBag(bag, log);
    } catch (const std::exception &e) {
        qWarning("QuillbrightX: loading the properties failed: %s", e.what());
        return E_FAIL;
    }
}

HResult TQuillbrightXControl::Save(IQbPropertyBag *, bool, bool) { return S_OK; }

HResult TQuillbrightXControl::GetInterfaceSafetyOptions(const Guid &, std::uint32_t *supported, std::uint32_t *enabled)
{
    if (!supported || !enabled)
        return E_POINTER;
    *supported = *enabled = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
    return S_OK;
}

HResult TQuillbrightXControl::SetInterfaceSafetyOptions(const Guid &, std::uint32_t, std::uint32_t) { return S_OK; }

HResult TQuillbrightXControl::FindConnectionPoint(const Guid &iid, IQbConnectionPoint **point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (wrongThread())
        return RPC_E_WRONG_THREAD;
    if (iid != Quillbright::iidIQuillbrightEvents())
        return CONNECT_E_NOCONNECTION;
    *point = &m_events;
    // The caller receives its own reference and has to release it.
    m_events.AddRef();
    return S_OK;
}

HResult TQuillbrightXControl::GetWidget(QWidget **widget)
{
    if (!widget)
        return E_POINTER;
    *widget = nullptr;
    if (wrongThread())
        return RPC_E_WRONG_THREAD;
    if (!m_form)
        return E_UNEXPECTED;
    *widget = m_form;
    return S_OK;
}
