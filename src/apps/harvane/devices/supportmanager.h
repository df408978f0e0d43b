#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace harvane {

class QellSupportInstallThread;

/// Installs the phone-side support software of one phone at a time, on a thread of its own, and
/// tells which kinds of service a phone could be given.
class QellSupportManager : public QObject
{
    Q_OBJECT

public:
    QellSupportManager();
    /// Cancels an installation that runs and leaves it to end by itself.
    ~QellSupportManager() override;

    /// Starts an installation for the phone, once the previous one has ended.
    void installSupport(const QString& serial);
    /// An installation that `installSupport` started has not told its outcome yet.
    bool isInstalling() const;

    /// Sets to true the outputs of the services whose support can be installed, by service type
    /// 0x4000, 0x5000, -, 0x9000, 0xA000, 0xB000; sets the third to false. False, with nothing
    /// set, for a phone of another type or when the phone cannot be asked. Asks the phone.
    static bool checkDeviceServices(const QString& serial, bool* first, bool* second, bool* third,
                                    bool* fourth, bool* fifth, bool* sixth, bool alternative);

signals:
    void Sig_showBusyDialog();
    void Sig_FinishedInstallation(QString imei, bool success);

public slots:
    void cancel();

private:
    /// Ends the installation and shows its outcome in the main window, when there is one.
    void tellOutcome(const QString& message, bool success);
    /// Starts the installation asked for first, unless none waits.
    void startNextInstallation();
    /// The thread has ended: it goes, and the next installation starts.
    void installationEnded(QellSupportInstallThread* thread);

    QPointer<QellSupportInstallThread> m_thread;
    bool m_installing = false;
    /// The phones whose installation was asked for while another one ran, first asked first.
    QStringList m_waitingSerials;
};

} // namespace harvane
