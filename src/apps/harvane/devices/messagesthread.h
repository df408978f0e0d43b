#pragma once

#include "harvane/devices/messagedata.h"
#include "harvane/devices/phonetypes.h"

#include "phone/api/content.h"

#include <QHash>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <optional>

namespace harvane {

class CMessageEvent;

/// Keeps the launcher's copy of one phone's text messages: reads them newest first with the
/// senders' names, deletes them and marks them read on request, and turns the phone's notices
/// into a new-message report and a new reading. It runs its own event loop in its own thread.
class MessagesThread : public QThread, public phone::ICANotify
{
    Q_OBJECT

public:
    MessagesThread(QString serial, bool notifyEnabled, bool newMessageDirect);
    ~MessagesThread() override;

    void stop();
    /// Cleared by the owner to end a reading in progress; the thread then hands over null.
    void setRunning(bool running);
    bool isRunning() const;
    /// Whether the session stays open, with the listener, between readings.
    void setNotifyEnabled(bool enabled) { m_notifyEnabled = enabled; }

    /// Newest first, by the time as the phone gives it.
    static void sortNewestFirst(QellMessageList& messages);

    // ICANotify, on a thread of the layer.
    phone::Code OnCANotify(std::uint32_t reason, std::uint32_t status,
                           const phone::CA_ITEM_ID* item) override;

signals:
    void messageUpdate(QVector<harvane::QellMessageData*>* messages);
    void asyncOperationComplete(harvane::BYTE* pbUID, harvane::DWORD uidLen, int operationType);
    void Sig_setStatusText(QString txt);

protected:
    void run() override;
    bool event(QEvent* event) override;

private:
    phone::Code openSession();
    phone::Code closeSession();
    void reopenSession();
    void refreshNotifyEnabled();
    void closeUnlessNotifying();
    void stopSession();
    void readAgain();
    void onTimer();
    /// One timer at a time: arming again replaces the one that is running.
    void armTimer(int milliseconds);
    void disarmTimer();
    void onConnectionChanged();
    void reportMessageAction(const CMessageEvent& request, int operationType);
    phone::Code changeMessage(const CMessageEvent& request);
    phone::Code readMessages();
    phone::Code readAndHandOver(const phone::ItemIdList& ids);
    bool settleBeforeHandingOver();
    void resolveSenders(QellMessageList& messages);
    std::optional<QString> findSenderName(phone::CAHandle contacts, const QString& number) const;
    QString contactName(const phone::CA_DATA_CONTACT& contact) const;
    void askForWelcomeText() const;

    const QString m_serial;
    int m_timerId = 0;
    std::atomic_bool m_notifyEnabled;
    bool m_lastNameFirst = false;
    QMutex m_sessionMutex;
    phone::CAHandle m_caHandle = nullptr;
    const bool m_newMessageDirect;
    std::atomic_bool m_refreshPending = false;
    bool m_running = false;
    mutable QMutex m_flagMutex;
};

} // namespace harvane
