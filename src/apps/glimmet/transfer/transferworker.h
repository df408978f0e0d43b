#pragma once

// The body of the worker thread: one connection to the phone's image exchange, over which it
// counts the new files and copies them. It outlives its owner when a stop is not answered, so it
// reaches the owner only through a pointer that the owner clears.

#include "glimmet/transfer/transfermessage.h"
#include "phone/api/imageexchange.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace glimmet {

class CMireldaWrapper;

/// The sub-folder of a copied file below the target, "/" and its dated name, or empty for none.
QString datedFolder(int targetStructure, const QDateTime& shotUtc, const QDate& transferDay);

struct TransferRequest
{
    QString targetFolder;
    int targetStructure = 0;
    bool erase = false;
    bool images = true;
    bool videos = true;
};

class CTransferWorker final : public phone::IIEAPINotify
{
public:
    CTransferWorker(CMireldaWrapper* owner, const QString& serial, const QString& briefcase);
    Q_DISABLE_COPY_MOVE(CTransferWorker)

    /// After this nothing more reaches the owner.
    void detach();
    void requestStop();
    void requestCount(const QString& transferLogPath);
    void requestTransfer(const TransferRequest& request);
    void requestCancel() { m_bCancel = true; }

    /// The thread's body: opens the connection, then serves the requests until a stop.
    void ImageTransferThread();

    phone::Code Notify(std::uint32_t type, std::uint32_t value, std::uintptr_t datum) override;

private:
    enum class Request { Count, Transfer, Stop };

    Request nextRequest();
    /// Answers the requests until a stop comes.
    void serveRequests();
    /// False when stopped while the phone was busy, or when it cannot be opened; then
    /// `m_openFailure` holds the layer's code.
    bool open();
    void count();
    void transfer();
    /// The result of the fetch, or 1 when none was made; false to leave the transfer.
    bool fetchEach(const TransferRequest& request, phone::Code& last, bool& denied);
    bool fetchOne(const TransferRequest& request, const QDate& today, phone::IEFileInfo& file,
                  phone::Code& last, bool& denied);
    void endListing();
    void close();
    /// A stop was asked for: a count in progress ends without an answer.
    bool isStopping();
    /// Waits for a stop at most `milliseconds`; true when one came.
    bool stopWithin(int milliseconds);
    bool skipped(const phone::IEFileInfo& file, const TransferRequest& request) const;
    void post(TransferMessage message, qint64 w = 0, qint64 l = 0, const QString& name = {});

    const QString m_serial;
    const QString m_strBriefcaseFolder;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_countPending = false;
    bool m_transferPending = false;
    bool m_stopPending = false;
    QString m_strLogPath;
    TransferRequest m_request;

    std::atomic<bool> m_bCancel = false;
    std::atomic<int> m_nFilesDone = 0;
    std::atomic<int> m_nTotalFiles = 0;
    int m_nImages = 0;
    int m_nVideos = 0;

    /// Why the phone could not be reached; every count is answered with it.
    phone::Code m_openFailure = phone::SARV_OK;
    phone::IEHandle m_connection = nullptr;
    phone::IEFindHandle m_find = nullptr;
    phone::IEFileInfo m_file;

    std::mutex m_ownerMutex;
    CMireldaWrapper* m_owner;
};

} // namespace glimmet
