#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QThread>

#include <cstdint>

class AMessage;
class CMessageMMS;
class CMessageSMS;

/// Writes text and multimedia messages into a folder of the phone, on deep copies of its own, and
/// reports each written item and the end. Every run that starts ends with `SaveFinished`.
class CAO_SaveMessage : public QThread
{
    Q_OBJECT

public:
    CAO_SaveMessage();
    ~CAO_SaveMessage() override;

    /// Call before `start`. True when the list is not empty.
    bool SetMessages(const QString& serial, const QList<AMessage*>& messages);
    /// The text and multimedia messages handed over, which are the ones written.
    int GetWritableCount() const { return int(m_sms.size() + m_mms.size()); }
    /// Of the messages handed to `SetMessages`, those whose items the phone took; read it once
    /// the thread has ended.
    const QList<AMessage*>& GetWrittenMessages() const { return m_written; }

signals:
    void SaveOk(QByteArray uid, std::uint32_t folderId);
    void SaveFailed(std::uint32_t folderId);
    void SaveFinished(std::uint32_t folderId);

protected:
    void run() override;

private:
    bool SaveSMS();
    bool SaveMMS();
    void DeleteCopies();

    QString m_serial;
    QList<CMessageSMS*> m_sms;
    QList<CMessageMMS*> m_mms;
    // The messages that `m_sms` and `m_mms` copy, in the same order.
    QList<AMessage*> m_smsSources;
    QList<AMessage*> m_mmsSources;
    QList<AMessage*> m_written;
    std::uint32_t m_targetFolder = 0;
};
