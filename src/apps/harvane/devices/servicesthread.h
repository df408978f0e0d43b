#pragma once

#include <QThread>

namespace harvane {

/// Decides once whether one phone needs the suite's support software. It is given all it needs
/// of the phone at the start and answers only by Sig_supportChecked.
class ServicesThread : public QThread
{
    Q_OBJECT

public:
    /// A phone whose check was done answers what it answered then.
    ServicesThread(QString serial, QString model, quint32 deviceType, bool supportChecked,
                   bool supportNeeded);
    ~ServicesThread() override;

    /// Whether the generation that the configuration server gives for the phone makes the
    /// first service needless.
    static bool isFirstServiceBuiltIn(quint32 deviceType, const QString& generation);

signals:
    void Sig_supportChecked(bool needed);

protected:
    void run() override;

private:
    bool checkServices() const;

    const QString m_serial;
    const QString m_model;
    const quint32 m_deviceType;
    const bool m_supportChecked;
    const bool m_supportNeeded;
};

} // namespace harvane
