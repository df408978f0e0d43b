#pragma once

#include "ostrel/deviceservice/csdwrapper.h"

#include "platform/messages/messagereceiver.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <set>

class QWidget;

namespace ostrel {

class CSDApp;
class CSDCore;

/// The service behind CCSDWrapper: it watches the bound window for the device layer's registered
/// message and keeps the current phone.
class CCSDWrapperImpl : public QObject
{
public:
    CCSDWrapperImpl() = default;
    ~CCSDWrapperImpl() override;

    HRESULT Initialize(QWidget* window);
    void Terminate();

    void AddListener(CCSDWrapperListener* listener) { m_listeners.insert(listener); }
    void RemoveListener(CCSDWrapperListener* listener) { m_listeners.erase(listener); }
    void SetSelectionMode(std::int32_t mode) { m_selectionMode = mode; }
    void SetSupportedDevices(const QString& text) { m_supportedDevices = text; }
    void SetHideUnsupported(std::int32_t hide) { m_hideUnsupported = hide != 0; }

    HRESULT SelectDevice(std::int32_t automatic);
    HRESULT SelectDevice(std::int32_t identifier, std::int32_t flag);
    int GetSupportedDeviceCount();
    int GetDeviceCount() const { return m_deviceCount; }

    static int LastSupportedCount();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The current phone; there is one while its connection text is not empty.
    struct CurrentPhone
    {
        QString serial;
        QString model;
        QString name;
        QString connection;
        QString manufacturer;
    };

    bool IsReady() const;
    bool HasCurrentPhone() const { return !m_current.connection.isEmpty(); }
    bool OnNotify(int entries, std::int64_t change);
    void OnSelectedGone(int supported, int usable);
    void OnMoreEntries(int supported);
    void OnFewerEntries(int supported, int usable);
    void SelectAutomaticallyOrDetach();
    /// The supported phones, or 0 while the device layer is not ready.
    int CountSupported(const QString& text, bool handToSelector);

    HRESULT SelectAutomatically();
    HRESULT ShowSelector(int& identifier);
    HRESULT FillCurrentPhone();

    void ReportAttached();
    void ReportUnsupported();
    void ReportDetached();
    std::set<CCSDWrapperListener*> ListenersNow() const { return m_listeners; }

    /// Shared with a selection that runs, which a termination from within must not pull away.
    std::shared_ptr<CSDCore> m_core;
    QPointer<QWidget> m_window;
    std::unique_ptr<platform::MessageReceiver> m_receiver;
    std::uint32_t m_message = 0;
    std::set<CCSDWrapperListener*> m_listeners;
    CurrentPhone m_current;
    std::int32_t m_selectionMode = 2;
    QString m_supportedDevices;
    bool m_hideUnsupported = false;
    int m_deviceCount = 0;
};

} // namespace ostrel
