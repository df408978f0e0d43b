#pragma once

#include "phone/api/common.h"
#include "phone/apiscope.h"

#include <QMutex>
#include <QString>
#include <QThread>

namespace harvane {

/// A notification session with one phone, kept on a thread of its own that runs an event loop.
///
/// The first opening is tried a while after the start. A phone that answers busy is tried again
/// every second for as long as the thread lives; any other failure is tried at most three times
/// in all, after which the thread ends. A change of the phone's connections reopens an open
/// session, and a stop request (from the device object or from the layer's connection-lost
/// notice) closes it and ends the loop. The device object may switch the session on and off by
/// posting a `NotificationSwitchEvent`; the thread opens and closes its handle only on itself.
///
/// Subclasses open and close their own handle and say whether the user wants the notices.
class PhoneSessionThread : public QThread
{
    Q_OBJECT

public:
    /// `family` stays initialised while the thread runs.
    PhoneSessionThread(QString serial, phone::Api family, QObject* parent);
    ~PhoneSessionThread() override;

    /// Asks the thread to close its session and end.
    void stop();
    /// Opens or closes the session, on the thread itself.
    void setNotificationsEnabled(bool enable);

protected:
    void run() override;
    bool event(QEvent* event) override;

    /// Opens the handle and registers the listener; on failure nothing stays open.
    virtual phone::Code openHandle() = 0;
    /// Unregisters the listener and closes an open handle; 0 when none was open.
    virtual phone::Code closeHandle() = 0;
    virtual bool hasHandle() const = 0;
    /// Whether the user's setting asks for the notices, read before each timed opening.
    virtual bool notificationsWanted() const = 0;
    /// Whether a session closed by a change of connections is opened again.
    virtual bool reopensAfterConnectionChange() const { return true; }
    /// Any other event that the subclass serves on this thread; false when it is not one.
    virtual bool handlePhoneEvent(int type);
    /// The session is given up for good, or the user switched it off.
    virtual void sessionUnavailable() {}
    /// Whether the thread has a phone to talk to at all.
    virtual bool hasPhone() const { return true; }

    /// Posts the stop request: the layer's connection-lost notice calls it from the layer's thread.
    void requestStop();

    const QString& serial() const { return m_serial; }
    /// Guards the handle against the stop request while a call on it runs.
    QMutex& sessionMutex() { return m_mutex; }

private:
    void stopSession();
    void reopenSession();
    void trySession();
    void switchNotifications(bool enable);
    /// One timer at a time: arming again replaces the one that is running.
    void armTimer(int milliseconds);
    void disarmTimer();

    const QString m_serial;
    const phone::Api m_family;
    int m_retriesLeft = 2;
    int m_timerId = 0;
    QMutex m_mutex;
};

} // namespace harvane
