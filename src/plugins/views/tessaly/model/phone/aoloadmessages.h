#pragma once

#include "corbane/async/asyncoperation.h"
#include "phone/api/content.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <cstdint>
#include <memory>

class AMessage;

/// Reads the messages of some folders of the phone. The manager's factory makes each message
/// object, which is filled here and then handed to the manager's thread; the manager takes the
/// read ones over at the end, and those it did not take are deleted, so a cancel loses nothing
/// that the phone holds.
class CAO_LoadMessages : public CAsyncOperation
{
    Q_OBJECT

public:
    CAO_LoadMessages(CAsyncManager* manager, int dependency);
    ~CAO_LoadMessages() override;

    void Setup(const QString& serial, const QList<std::uint32_t>& folderIds, bool firstPass,
               bool mmsEnabled, std::uint32_t waitTime);
    void cancel() override;

signals:
    void CreateNewMessageInstance(int a_iType, AMessage** app_msg);
    void InsertMessage(QList<AMessage*>* ap_msg, QList<std::uint32_t>* ap_folderIds);
    void MessagesFinished(QList<std::uint32_t>* ap_folderList);
    void onProgressBegin(qint32 a_iTotalProgress, QString a_strLabel);
    void onProgressStep(qint32 a_iCurrentProgress, qint32 a_iTotalProgress, QString a_strLabel);
    void onProgressEnd(QString a_strStatusMsg, qint32 a_iTotalProgress);

protected:
    void run() override;

private:
    void Execute();
    void LoadMessages(std::uint32_t target, phone::CAHandle handle);
    template<typename Record>
    void ReadFolder(std::uint32_t folderId, phone::CAHandle handle, int kind, double share);
    /// A new message of that kind, made on this thread by the manager's factory.
    std::unique_ptr<AMessage> CreateMessage(int kind);
    void StepProgress(double step);
    void Deliver();

    QList<std::uint32_t> m_folderIds;
    QString m_serial;
    QString m_label;
    bool m_firstPass = true;
    std::uint32_t m_waitTime = 0;
    bool m_mmsEnabled = true;
    int m_total = 0;
    double m_progress = 0;
    QList<AMessage*> m_loaded;
    QMutex m_waitMutex;
    QWaitCondition m_wake;
};
