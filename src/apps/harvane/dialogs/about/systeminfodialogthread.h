#pragma once

#include <QThread>

namespace harvane {

/// Collects the system information once: the connectivity layer and the cable driver, the
/// operating system with its languages, the browsers and the Bluetooth stacks. It touches no
/// widget and reads nothing of its dialog; the header's values, the text and the end reach the
/// dialog by signals, queued.
class QellSystemInfoDialogThread : public QThread
{
    Q_OBJECT

public:
    /// `manufacturer` is the dialog's, taken on the GUI thread.
    QellSystemInfoDialogThread(QObject* parent, const QString& manufacturer);
    ~QellSystemInfoDialogThread() override;

signals:
    /// The build number and the language's name, for the header; before the text.
    void headerValues(const QString& build, const QString& language);
    void finishedEnumeration(QellSystemInfoDialogThread* thread);
    void setTheInfoText(const QString& txt);

protected:
    void run() override;

private:
    QString connectivitySection() const;
    QString cableDriverSection() const;
    QString operatingSystemSection() const;
    QString browserSection() const;
    QString bluetoothSection() const;

    const QString manufacturer;
    const QString language;
};

} // namespace harvane
