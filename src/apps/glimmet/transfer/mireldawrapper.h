#pragma once

// The transfer worker's owner: it starts and stops the one worker thread for a phone and hands it
// the view's requests. The worker answers only through `posted`, on this object's thread.

#include "glimmet/transfer/transfermessage.h"

#include <QObject>

#include <memory>

class QThread;

namespace glimmet {

class CTransferWorker;

class CMireldaWrapper : public QObject
{
    Q_OBJECT

public:
    /// `manufacturer` names the key of the phones' briefcase folders.
    explicit CMireldaWrapper(const QString& manufacturer, QObject* parent = nullptr);
    ~CMireldaWrapper() override;

    /// Does nothing for a serial that cannot name a folder.
    void StartWorker(const QString& serial);
    /// Asks the worker to end and waits for it; one that hangs is left to end by itself.
    void StopWorker();
    /// Asks the worker to end without waiting for it: it tells nothing more, and takes no
    /// request. StopWorker waits.
    void RequestStop();
    bool IsRunning() const { return m_thread != nullptr; }

    /// A second count ends the listing of the first. Like a transfer, it clears a cancel that no
    /// operation answered.
    bool RequestCount(const QString& transferLogPath);
    /// Copies what the last count listed; also clears a cancel that no fetch answered.
    bool RequestTransfer(const QString& targetFolder, int targetStructure, bool erase, bool images,
                         bool videos);
    void RequestCancel();

    /// The phone's sync briefcase folder from the registry, with its trailing "\"; empty when
    /// none is set.
    QString briefcaseFolder(const QString& serial) const;

signals:
    void posted(const glimmet::TransferNotice& notice);

private:
    friend class CTransferWorker;

    QString m_manufacturer;
    bool m_initialized = false;
    std::shared_ptr<CTransferWorker> m_worker;
    QThread* m_thread = nullptr;
    /// RequestStop was called: the worker ends and answers nothing.
    bool m_stopRequested = false;
};

} // namespace glimmet
