#pragma once

#include "corbane/async/asyncoperation.h"
#include "phone/api/content.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

class AMessage;
class CMessageHandOver;
class CReadChunks;
class CReadTurn;

namespace phone {
class ContentOperation;
class IdList;
} // namespace phone

/// Reads the messages of some folders of the phone. A large folder is read by a few threads side
/// by side, in chunks, each on a connection of its own; every message is made by the manager's
/// factory, filled, and handed to the manager's thread, and each folder's come back in the order
/// listed. A full read lists its folders ahead, and reads first those listed first. The messages go
/// to the manager through the hand-over without waiting for it; those that it did not take are
/// deleted, so a cancel loses nothing that the phone holds.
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
    /// Every folder of the target, in the order in which their lists are ready.
    template<typename Record>
    void ReadFolders(phone::CAHandle handle, int kind, double share);
    /// The folder's items, of `list`, or of the folder listed on `handle` when it is null.
    template<typename Record>
    void ReadFolder(std::uint32_t folderId, const phone::IdList* list, phone::CAHandle handle,
                    int kind, double share);
    /// Reads chunks of the folder beside the reading thread, on a connection of its own, until
    /// none is left.
    template<typename Record>
    void HelpReading(CReadChunks& chunks, std::span<const phone::CA_ITEM_ID> ids, int kind,
                     std::uint32_t folderId);
    /// The messages of the items that can be read, in their order; stops at a cancel, without the
    /// message that was being read when it came, or when the phone has gone, which stops the
    /// other readers of `chunks` too.
    template<typename Record>
    QList<AMessage*> ReadItems(const phone::ContentOperation& operation,
                               std::span<const phone::CA_ITEM_ID> ids, int kind,
                               std::uint32_t folderId, CReadChunks* chunks);
    /// The message of a record, made on the calling thread; null when it cannot be loaded.
    template<typename Record>
    std::unique_ptr<AMessage> MessageOf(const phone::CA_ITEM_ID& id, const Record& record, int kind,
                                        std::uint32_t folderId);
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
    /// The threads that read a large folder beside this one.
    QThreadPool m_helpingReaders;
    /// Set by a cancel, and read by every reader between its items.
    std::atomic<bool> m_stopReading = false;
    QMutex m_waitMutex;
    QWaitCondition m_wake;
};
