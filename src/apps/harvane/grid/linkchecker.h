#pragma once

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

class QNetworkReply;

namespace harvane {

/// Checks that a download address of the maker still delivers a file of at least 1000 bytes. A
/// smaller file of a whole answer means that the application is no longer offered: that is kept in
/// the suite's machine settings, and later checks of it fail at once. The check asks the network
/// and the settings off the GUI thread and the server without waiting; its result always comes
/// after `checkURL` has returned.
class CLinkChecker : public QObject
{
    Q_OBJECT

public:
    CLinkChecker();
    /// A check that still runs ends without a result.
    ~CLinkChecker() override;

    /// False, changing nothing, while a check runs.
    bool checkURL(const QString& address, const QString& tag);

    /// The address checked last, after the alternative link of the settings.
    QString address() const { return m_address; }
    bool networkPresent() const { return m_networkPresent; }
    bool busy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }

signals:
    void sigFinishedCheckingLink(bool linkIsValid);

private:
    /// What is known before the server is asked.
    struct Precheck
    {
        bool networkPresent = false;
        /// The settings tell already that the application is no longer offered.
        bool decided = false;
    };

    static Precheck precheck(const QString& tag);
    void precheckDone();
    void askServer();
    /// The server's answer has its head, or has ended without one.
    void answerCame();
    void report(bool linkIsValid);

    QString m_address;
    QString m_tag;
    bool m_busy = false;
    bool m_networkPresent = false;
    QFutureWatcher<Precheck> m_precheck;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
};

} // namespace harvane
