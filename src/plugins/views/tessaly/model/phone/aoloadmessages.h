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
class CReadTurn;

/// Reads the messages of some folders of the phone. The manager's factory makes each message
/// object, which is filled here and then handed to the manager's thread; the manager takes the
/// read ones over at the end, and those it did not take are deleted, so a cancel loses nothing
/// that the phone holds.
///
/// A first read and a full read that share a turn run side by side: the first one hands over the
/// messages of each kind as soon as they are read, and the full one hands its messages over only
/// once the first one has ended.
class CAO_LoadMessages : public CAsyncOperation
{
    Q_OBJECT

public:
    CAO_LoadMessages(CAsyncManager* manager, int dependency);
    ~CAO_LoadMessages() override;

    void Setup(const QString& serial, const QList<std::uint32_t>& folderIds, bool firstPass,
               bool mmsEnabled, std::uint32_t waitTime);
    /// Before the operation is added to its manager.
    void SetTurn(std::shared_ptr<CReadTurn> turn) { m_turn = std::move(turn); }
    void cancel() override;
    /// A full read with a turn has a queue of its own, so that it runs beside the first read.
    QString getResourceName() override;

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
    bool ReadsBesideFirstPass() const { return m_turn && !m_firstPass; }
    void WaitForTurn();
    /// Hands over what has been read so far; the first hand-over of a read says first that the
    /// messages are finished, so that the manager lets go of the folders' old contents.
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
    bool m_deliveredBefore = false;
    std::shared_ptr<CReadTurn> m_turn;
    QMutex m_waitMutex;
    QWaitCondition m_wake;
};
