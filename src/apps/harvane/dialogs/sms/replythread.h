#pragma once

#include <QStringList>
#include <QThread>

namespace harvane {

/// Writes one text message to the phone's outbox, a copy per recipient, and reports whether all
/// were written and committed. It works on its own copies of the phone, the recipients and the
/// text, taken when the user pressed Send, so the dialog stays free to change.
class QellReplyThread : public QThread
{
    Q_OBJECT

public:
    QellReplyThread(QObject* parent, const QString& serial, const QString& recipientText,
                    const QString& text);
    ~QellReplyThread() override;

signals:
    void Sig_ReplyFinished(bool rez);

protected:
    void run() override;

private:
    const QString phoneSerial;
    const QStringList numbers;
    const QString messageText;
};

} // namespace harvane
