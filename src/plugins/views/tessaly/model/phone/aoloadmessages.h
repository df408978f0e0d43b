#pragma once

#include "corbane/async/asyncoperation.h"
#include "phone/api/content.h"

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>

#include <cstdint>
#include <deque>
#include <memory>

class AMessage;
class CMessageHandOver;
class CReadTurn;

/// Reads the messages of some folders of the phone. This thread reads the records, and a few others
/// turn them into messages, each made by the manager's factory, filled, and handed to the
/// manager's thread; they come back in the order read. The messages go to the manager through the
/// hand-over without waiting for it; those that it did not take are deleted, so a cancel loses
/// nothing that the phone holds.
///
/// A first read and a full read that share a turn run side by side: the first one hands over the
/// messages of each kind as soon as they are read, and the full one hands its messages over as it
/// reads them, once the first one has ended. Any other read hands its messages over at its end.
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
    /// Before the operation is added to its manager; without one the read keeps what it made.
    void SetHandOver(std::shared_ptr<CMessageHandOver> handOver)
    {
        m_handOver = std::move(handOver);
    }
    void cancel() override;
    /// A full read with a turn has a queue of its own, so that it runs beside the first read.
    QString getResourceName() override;

signals:
    void CreateNewMessageInstance(int a_iType, AMessage** app_msg);
    /// Messages wait in the hand-over, which had none before.
    void MessagesReady();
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
    /// Has the records turned into messages on another thread; they join the read ones in order.
    template<typename Records>
    void Parse(std::shared_ptr<Records> records, int kind, std::uint32_t folderId);
    template<typename Records>
    QList<AMessage*> MessagesOf(const Records& records, int kind, std::uint32_t folderId);
    /// Takes the messages of the records parsed so far, or of all of them, in the order read, and
    /// hands them over when the read may hand over while it reads.
    void CollectParsed(bool all);
    /// A new message of that kind, made on the calling thread by the manager's factory.
    std::unique_ptr<AMessage> CreateMessage(int kind);
    void StepProgress(double step);
    bool ReadsBesideFirstPass() const { return m_turn && !m_firstPass; }
    void WaitForTurn();
    /// Hands over what has been read so far; the first hand-over of a read says first that the
    /// messages are finished, so that the manager lets go of the folders' old contents. Only that
    /// first step waits for the manager.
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
    std::shared_ptr<CMessageHandOver> m_handOver;
    /// The threads that turn records into messages, and their batches under way, oldest first.
    QThreadPool m_parsers;
    std::deque<QFuture<QList<AMessage*>>> m_parsing;
    QMutex m_waitMutex;
    QWaitCondition m_wake;
};
