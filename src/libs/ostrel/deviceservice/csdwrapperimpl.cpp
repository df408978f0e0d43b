#include "ostrel/deviceservice/csdwrapperimpl.h"

#include "ostrel/deviceservice/csdapp.h"
#include "ostrel/deviceservice/csdcore.h"
#include "ostrel/deviceservice/phoneselectorwindow.h"

#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"

#include <QWidget>

namespace ostrel {

namespace {

constexpr char kOriginalProcedureProperty[] = "__HarvaneCCSDWrapperImplOrgWinproc";
constexpr char kInstanceProperty[] = "__HarvaneCCSDWrapperImplInstancePtr";
constexpr char kNotifyMessageName[] = "Harvane CSD notify message.";
const QString kEveryPhone = QStringLiteral("*");

/// The supported count of the latest change, for the title-bar helper.
std::atomic<int> lastSupportedCount = 0;

bool carriesServiceProperty(const QWidget* window)
{
    return window->property(kOriginalProcedureProperty).isValid()
           || window->property(kInstanceProperty).isValid();
}

} // namespace

CCSDWrapperImpl::~CCSDWrapperImpl()
{
    Terminate();
}

int CCSDWrapperImpl::LastSupportedCount()
{
    return lastSupportedCount;
}

HRESULT CCSDWrapperImpl::Initialize(QWidget* window)
{
    if (!window)
        return kCsdInvalidArgument;
    if (!window->isWindow() || m_window || carriesServiceProperty(window))
        return kCsdFailed;

    auto core = std::make_shared<CSDCore>();
    const int status = core->Setup();
    if (!core->App())
        return status;
    const std::uint32_t message =
        platform::registerMessage(QString::fromLatin1(kNotifyMessageName));
    if (message == 0)
        return kCsdFailed;

    m_receiver = std::make_unique<platform::MessageReceiver>(window, u"CCSDWrapperImpl"_qs);
    m_message = message;
    core->SetWindow(window);
    core->App()->SetBoundWindow(window);
    core->App()->SetNotificationTarget(m_receiver->handle(), message);
    m_core = std::move(core);

    window->setProperty(kOriginalProcedureProperty, true);
    window->setProperty(kInstanceProperty, QVariant::fromValue(static_cast<void*>(this)));
    window->installEventFilter(this);
    m_window = window;
    return kCsdOk;
}

void CCSDWrapperImpl::Terminate()
{
    if (m_core) {
        m_core->Cancel();
        if (m_core->App())
            m_core->App()->SetNotificationTarget({}, 0);
        m_core.reset();
    }
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->setProperty(kOriginalProcedureProperty, QVariant());
        m_window->setProperty(kInstanceProperty, QVariant());
    }
    m_receiver.reset();
    m_window = nullptr;
    m_message = 0;
}

bool CCSDWrapperImpl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.data() || m_message == 0
        || event->type() != platform::MessageEvent::eventType())
        return false;
    auto* message = static_cast<platform::MessageEvent*>(event);
    if (message->message() != m_message)
        return false;
    return OnNotify(int(message->wParam()), message->lParam());
}

bool CCSDWrapperImpl::IsReady() const
{
    return m_core && m_core->App() && m_core->Status() == CSDCore::kReady;
}

int CCSDWrapperImpl::CountSupported(const QString& text, bool handToSelector)
{
    return IsReady() ? m_core->App()->CountSupportedDevices(text, handToSelector) : 0;
}

bool CCSDWrapperImpl::OnNotify(int entries, std::int64_t change)
{
    m_deviceCount = entries;
    const auto kind = DeviceChange(change);
    if (kind == DeviceChange::SameCount)
        return true;

    const int supported = CountSupported(m_supportedDevices, true);
    // Counting every phone must leave the selector's own list alone.
    const int usable = kind == DeviceChange::MoreEntries ? 0 : CountSupported(kEveryPhone, false);
    lastSupportedCount = supported;

    switch (kind) {
    case DeviceChange::SelectedGone:
        OnSelectedGone(supported, usable);
        break;
    case DeviceChange::MoreEntries:
        if (!HasCurrentPhone())
            OnMoreEntries(supported);
        break;
    case DeviceChange::FewerEntries:
        if (!HasCurrentPhone())
            OnFewerEntries(supported, usable);
        break;
    default:
        break;
    }
    return true;
}

void CCSDWrapperImpl::OnSelectedGone(int supported, int usable)
{
    if (supported == 1)
        SelectAutomaticallyOrDetach();
    else if (supported == 0 && usable > 0)
        ReportUnsupported();
    else
        ReportDetached();
}

void CCSDWrapperImpl::OnMoreEntries(int supported)
{
    if (supported == 1)
        SelectAutomaticallyOrDetach();
    else if (supported == 0)
        ReportUnsupported();
    else if (FillCurrentPhone() == kCsdOk)
        ReportAttached();
}

void CCSDWrapperImpl::OnFewerEntries(int supported, int usable)
{
    if (supported == 1)
        SelectAutomaticallyOrDetach();
    else if (supported == 0 && usable > 0)
        ReportUnsupported();
    else if (supported == 0)
        ReportDetached();
}

void CCSDWrapperImpl::SelectAutomaticallyOrDetach()
{
    if (SelectDevice(1) != kCsdOk)
        ReportDetached();
}

HRESULT CCSDWrapperImpl::SelectDevice(std::int32_t automatic)
{
    if (!m_core)
        return kCsdNotBound;
    // A termination from within the selection leaves both alive until it has returned.
    const std::shared_ptr<CSDApp> app = m_core->App();
    if (!app)
        return kCsdNotBound;

    HRESULT result = kCsdOk;
    int identifier = -1;
    if (automatic) {
        result = SelectAutomatically();
        if (result != kCsdOk)
            return result;
        identifier = app->ReadSelection();
    } else {
        result = ShowSelector(identifier);
    }
    if (identifier < 0)
        return result;
    const HRESULT filled = FillCurrentPhone();
    if (filled == kCsdOk)
        ReportAttached();
    return filled;
}

HRESULT CCSDWrapperImpl::SelectAutomatically()
{
    if (m_core->Status() != CSDCore::kReady)
        return m_core->Status();
    CSDApp& app = *m_core->App();
    app.SetSelectionMode(m_selectionMode);
    if (app.CountSupportedDevices(m_supportedDevices, true) != 1)
        return kCsdNotSupported;
    CPhoneSelectorWindow* selector = app.Selector();
    return selector && selector->MarkAutomatic(m_selectionMode) >= 0 ? kCsdOk : kCsdNotSupported;
}

HRESULT CCSDWrapperImpl::ShowSelector(int& identifier)
{
    identifier = -1;
    const std::shared_ptr<CSDCore> core = m_core;
    const std::shared_ptr<CSDApp> app = core->App();
    QPointer<QWidget> bound = m_window;
    if (bound)
        bound->setEnabled(false);
    HRESULT result = kCsdOk;
    if (core->Status() != CSDCore::kReady) {
        result = core->Status();
    } else if (CPhoneSelectorWindow* selector = app->Selector()) {
        QString list;
        QString key;
        app->ResolveSupportedList(m_supportedDevices, list, key);
        app->SetSupportedList(list, key);
        app->BuildDeviceList();
        if (m_hideUnsupported)
            app->HideUnsupported();
        app->SetSelectionMode(m_selectionMode);
        selector->Refill(true, false);
        if (selector->RunSelection(core->Cancelled())) {
            identifier = app->ReadSelection();
            if (identifier >= 0)
                identifier &= 0xFFFF;
            else
                result = kCsdNoneSelected;
        }
    }
    if (bound) {
        bound->setEnabled(true);
        bound->raise();
        bound->activateWindow();
        bound->setFocus();
    }
    return result;
}

HRESULT CCSDWrapperImpl::FillCurrentPhone()
{
    if (!m_core || !m_core->App())
        return kCsdNotBound;
    CSDApp& app = *m_core->App();
    const int identifier = app.ReadSelection();
    const phone::DeviceEntry* entry =
        identifier >= 0 ? app.EntryById(std::uint16_t(identifier)) : nullptr;
    if (!entry)
        return kCsdNoneSelected;
    m_current = {entry->serial, entry->model, entry->displayName, entry->connectionName,
                 entry->manufacturer};
    return kCsdOk;
}

HRESULT CCSDWrapperImpl::SelectDevice(std::int32_t identifier, std::int32_t)
{
    if (!m_core || !m_core->App())
        return kCsdNotBound;
    CSDApp& app = *m_core->App();
    const auto id = std::uint16_t(identifier & 0xFFFF);
    if (!app.IsSupportedDevice(id, m_supportedDevices))
        return kCsdNotSupported;
    app.BuildDeviceList();
    if (app.Selector()) {
        app.Selector()->Refill(true, false);
        app.Selector()->MarkById(m_selectionMode, id);
    }
    const HRESULT filled = FillCurrentPhone();
    if (filled == kCsdOk)
        ReportAttached();
    return filled;
}

int CCSDWrapperImpl::GetSupportedDeviceCount()
{
    if (!IsReady())
        return -1;
    return CountSupported(m_supportedDevices, true);
}

void CCSDWrapperImpl::ReportAttached()
{
    const CurrentPhone phone = m_current;
    for (CCSDWrapperListener* listener : ListenersNow())
        listener->OnDeviceAttached(phone.serial, phone.model, phone.name, phone.connection,
                                   phone.manufacturer);
}

void CCSDWrapperImpl::ReportUnsupported()
{
    for (CCSDWrapperListener* listener : ListenersNow())
        listener->OnUnsupportedDeviceAttached();
    m_current = {};
}

void CCSDWrapperImpl::ReportDetached()
{
    const QString serial = m_current.serial;
    for (CCSDWrapperListener* listener : ListenersNow())
        listener->OnDeviceDetached(serial);
    m_current = {};
}

} // namespace ostrel
