#pragma once

#include <QObject>
#include <QString>

/// The connected phone: who it is and what it can do with messages.
class CPhoneDevice : public QObject
{
    Q_OBJECT

public:
    explicit CPhoneDevice(QObject* parent = nullptr);

    /// True when the device information could be read.
    bool ReadDeviceInfo(const QString& serial);

    const QString& GetSerialNumber() const { return m_serial; }
    void SetSerialNumber(const QString& serial) { m_serial = serial; }
    const QString& GetName() const { return m_friendlyName; }
    const QString& GetModel() const { return m_model; }
    bool SupportsUserFolders() const { return m_supportsUserFolders; }
    void SetSupportsUserFolders(bool supports) { m_supportsUserFolders = supports; }
    /// Whether the phone is of the basic type.
    bool HasGeneralInfoType() const { return m_generalInfoType; }
    /// Whether the editor may save and send messages on it.
    bool CanSaveMessages() const { return m_canSaveMessages; }

signals:
    void ConnectionStatusChanged(CPhoneDevice* ap_phone, bool a_bConnected);

private:
    QString m_serial;
    QString m_friendlyName;
    QString m_model;
    bool m_supportsUserFolders = false;
    bool m_generalInfoType = false;
    bool m_canSaveMessages = true;
};
