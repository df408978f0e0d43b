#pragma once

#include <QFont>
#include <QStringList>
#include <QThread>

namespace harvane {

/// Reads every contact of the phone and makes one recipient entry of each of its numbers, in the
/// phone's order. `Sig_contactsFinished` is emitted once, whatever happened; the dialog then
/// takes `contacts` on its own thread. The thread never touches the dialog.
class QellSMSContactsThread : public QThread
{
    Q_OBJECT

public:
    /// The names are elided in `font`, which the caller takes on the GUI thread.
    QellSMSContactsThread(QObject* parent, const QString& serial, const QFont& font);
    ~QellSMSContactsThread() override;

    QStringList contacts;

signals:
    void Sig_contactsFinished();

protected:
    void run() override;

private:
    QString phoneSerial;
    QFont font;
};

} // namespace harvane
