#include "glimmet/transfer/transferworker.h"

#include "glimmet/files/foldertree.h"
#include "glimmet/files/mediakinds.h"
#include "glimmet/transfer/mireldawrapper.h"
#include "phone/api/conversions.h"

#include <QMetaObject>

namespace glimmet {

using namespace phone;

namespace {

constexpr int kBusyRetryMilliseconds = 500;
constexpr int kPercent = 100;
/// The last fetch result of a transfer that has fetched nothing yet.
constexpr Code kNothingFetched = 1;

// The two notices of the layer that tell of a failure; it names them no further.
constexpr std::uint32_t kImageFailureNotice = 0x205;
constexpr std::uint32_t kImageOtherFailureNotice = 0x206;

/// Files here are copied but stay on the phone.
const QString kRichNotesFolders[] = {u"C:\\Data\\RichNotes"_qs, u"E:\\RichNotes"_qs};

const std::u16string kExtensionList =
    std::u16string(kImageExtensions) + u":" + std::u16string(kVideoExtensions);

bool isRichNote(const QString& phonePath)
{
    return std::ranges::any_of(
        kRichNotesFolders, [&](const QString& folder) { return liesInside(phonePath, folder); });
}

void resetRecord(IEFindHandle find, IEFileInfo& file)
{
    IEFreeIEFileInfoStructure(find, &file);
    file = IEFileInfo();
}

/// The message that reports a fetch's failure, and whether the transfer goes on after it.
struct FetchFailure
{
    Code code;
    TransferMessage message;
    bool goesOn;
};

constexpr FetchFailure kFetchFailures[] = {
    {ESARV_FILE_NO_PERMISSION, TransferMessage::PhoneFileDenied, true},
    {ESARV_CONNECTION_LOST, TransferMessage::ConnectionLost, false},
    {ESARV_FILE_NO_PERMISSION_ON_PC, TransferMessage::PcFileDenied, false},
    {ESARV_NOT_ENOUGH_MEMORY, TransferMessage::OutOfMemory, false},
};

} // namespace

QString datedFolder(int targetStructure, const QDateTime& shotUtc, const QDate& transferDay)
{
    const QDate shot = shotUtc.toLocalTime().date();
    switch (targetStructure) {
    case 1:
        return transferDay.toString(u"/yyyyMMdd"_qs);
    case 2:
        return shot.isValid() ? shot.toString(u"/yyyyMMdd"_qs) : u"/00000000"_qs;
    case 3:
        return shot.isValid() ? shot.toString(u"/yyyyMM"_qs) : u"/000000"_qs;
    default:
        return {};
    }
}

CTransferWorker::CTransferWorker(CMireldaWrapper* owner, const QString& serial,
                                 const QString& briefcase)
    : m_serial(serial)
    , m_strBriefcaseFolder(briefcase)
    , m_owner(owner)
{}

void CTransferWorker::detach()
{
    const std::lock_guard lock(m_ownerMutex);
    m_owner = nullptr;
}

void CTransferWorker::requestStop()
{
    const std::lock_guard lock(m_mutex);
    m_stopPending = true;
    m_wake.notify_all();
}

void CTransferWorker::requestCount(const QString& transferLogPath)
{
    const std::lock_guard lock(m_mutex);
    m_strLogPath = transferLogPath;
    m_bCancel = false;
    m_countPending = true;
    m_wake.notify_all();
}

void CTransferWorker::requestTransfer(const TransferRequest& request)
{
    const std::lock_guard lock(m_mutex);
    m_request = request;
    m_bCancel = false;
    m_nFilesDone = 0;
    m_transferPending = true;
    m_wake.notify_all();
}

void CTransferWorker::ImageTransferThread()
{
    // The worker holds the family for as long as it runs, even after its owner has gone.
    const Code initialized = IEAPI_Initialize(kImageExchangeApiVersion);
    if (failed(initialized))
        m_openFailure = initialized;
    if (succeeded(initialized) && open()) {
        IERegisterNotificationIF(m_connection, kRegister, this);
        serveRequests();
        close();
    } else if (failed(m_openFailure)) {
        // A phone that cannot be reached still answers every request, so that the view is told
        // instead of waiting for counts that never come.
        serveRequests();
    }
    if (succeeded(initialized))
        IEAPI_Terminate();
}

void CTransferWorker::serveRequests()
{
    for (Request request = nextRequest(); request != Request::Stop; request = nextRequest()) {
        if (request == Request::Count)
            count();
        else
            transfer();
    }
}

CTransferWorker::Request CTransferWorker::nextRequest()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [&] { return m_stopPending || m_countPending || m_transferPending; });
    // Nobody waits for the answers of a worker that is being stopped.
    if (m_stopPending)
        return Request::Stop;
    if (m_countPending) {
        m_countPending = false;
        return Request::Count;
    }
    if (m_transferPending) {
        m_transferPending = false;
        return Request::Transfer;
    }
    return Request::Stop;
}

bool CTransferWorker::open()
{
    const std::u16string serial = m_serial.toStdU16String();
    std::uint32_t media = kMediaAny;
    Code opened = DAOpenIE(serial.c_str(), &media, serial.c_str(), &m_connection, 0);
    if (opened == ESARV_CONNECTION_BUSY) {
        while (opened == ESARV_CONNECTION_BUSY) {
            post(TransferMessage::PhoneBusy);
            if (stopWithin(kBusyRetryMilliseconds))
                return false;
            opened = DAOpenIE(serial.c_str(), &media, serial.c_str(), &m_connection, 0);
        }
        post(TransferMessage::PhoneReady);
    }
    if (succeeded(opened) && !m_connection)
        opened = ESARV_INVALID_HANDLE;
    if (failed(opened))
        m_openFailure = opened;
    return succeeded(opened);
}

void CTransferWorker::count()
{
    endListing();
    if (failed(m_openFailure)) {
        post(TransferMessage::CountFailed, std::uint32_t(m_openFailure));
        return;
    }
    const std::u16string log = [&] {
        const std::lock_guard lock(m_mutex);
        return m_strLogPath.toStdU16String();
    }();
    IEFindFilter filter;
    filter.transferLog = log.c_str();
    filter.extensions = kExtensionList.c_str();
    // A listing that cannot be made (the phone's memory cannot be read, or its transfer log is
    // damaged) is told, so that the view does not wait for counts that never come.
    if (const Code begun =
            IEFindFileBegin(m_connection, kImageExchangeWholePhone, &filter, &m_find);
        failed(begun)) {
        m_find = nullptr;
        post(TransferMessage::CountFailed, std::uint32_t(begun));
        return;
    }
    int images = 0;
    int videos = 0;
    while (IEFindFileNext(m_find, &m_file) == SARV_OK) {
        if (!liesInside(fromWide(m_file.path), m_strBriefcaseFolder))
            ++(isVideoName(fromWide(m_file.name)) ? videos : images);
        resetRecord(m_find, m_file);
        if (isStopping())
            break;
    }
    resetRecord(m_find, m_file);
    if (isStopping())
        return;
    m_nImages = images;
    m_nVideos = videos;
    post(TransferMessage::Counts, images, videos);
}

void CTransferWorker::transfer()
{
    const TransferRequest request = [&] {
        const std::lock_guard lock(m_mutex);
        return m_request;
    }();
    m_nTotalFiles = (request.images ? m_nImages : 0) + (request.videos ? m_nVideos : 0);
    Code last = kNothingFetched;
    bool denied = false;
    bool walked = false;
    if (failed(IEFindFileRestart(m_find)))
        post(TransferMessage::TransferError, 1);
    else
        walked = fetchEach(request, last, denied);
    endListing();
    m_nFilesDone = 0;
    // A listing walked to its end without a file to fetch is a transfer that is done too.
    const bool nothingToFetch = walked && last == kNothingFetched;
    if (last == SARV_OK || last == ESARV_FILE_NO_PERMISSION || nothingToFetch)
        post(TransferMessage::TransferDone, denied ? 1 : 0, request.erase ? 1 : 0);
}

bool CTransferWorker::fetchEach(const TransferRequest& request, Code& last, bool& denied)
{
    const QDate today = QDate::currentDate();
    while (IEFindFileNext(m_find, &m_file) == SARV_OK) {
        const bool goesOn =
            skipped(m_file, request) || fetchOne(request, today, m_file, last, denied);
        resetRecord(m_find, m_file);
        if (!goesOn)
            return false;
    }
    return true;
}

bool CTransferWorker::fetchOne(const TransferRequest& request, const QDate& today, IEFileInfo& file,
                               Code& last, bool& denied)
{
    const QString destination =
        request.targetFolder
        + datedFolder(request.targetStructure, fromFileTime(file.modified), today);
    const std::u16string folder = destination.toStdU16String();
    const FolderTreeResult made = folder.size() < kImagePcFolderLength ? makeFolderTree(destination)
                                                                       : FolderTreeResult::Failed;
    if (made != FolderTreeResult::Made) {
        post(made == FolderTreeResult::Denied ? TransferMessage::FolderDenied
                                              : TransferMessage::FolderFailed);
        return false;
    }
    std::ranges::fill(file.pcFolder, u'\0');
    folder.copy(file.pcFolder, kImagePcFolderLength - 1);
    const std::uint32_t options =
        request.erase && !isRichNote(fromWide(file.path)) ? kImageExchangeErase : 0;
    last = IEFetchFile(m_find, &file, options);
    if (last == SARV_OK)
        return true;
    if (last == ESARV_CANCELLED)
        return false;
    for (const FetchFailure& failure : kFetchFailures) {
        if (failure.code == last) {
            post(failure.message, std::uint32_t(last));
            denied = denied || failure.goesOn;
            return failure.goesOn;
        }
    }
    post(TransferMessage::TransferError, std::uint32_t(last));
    return false;
}

void CTransferWorker::endListing()
{
    resetRecord(m_find, m_file);
    IEFindFileEnd(&m_find);
    m_find = nullptr;
}

void CTransferWorker::close()
{
    endListing();
    IERegisterNotificationIF(m_connection, kUnregister, this);
    DACloseIE(m_connection);
    m_connection = nullptr;
}

bool CTransferWorker::isStopping()
{
    const std::lock_guard lock(m_mutex);
    return m_stopPending;
}

bool CTransferWorker::stopWithin(int milliseconds)
{
    std::unique_lock lock(m_mutex);
    return m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [&] { return m_stopPending; });
}

bool CTransferWorker::skipped(const IEFileInfo& file, const TransferRequest& request) const
{
    const bool video = isVideoName(fromWide(file.name));
    if ((video && !request.videos) || (!video && !request.images))
        return true;
    return liesInside(fromWide(file.path), m_strBriefcaseFolder);
}

Code CTransferWorker::Notify(std::uint32_t type, std::uint32_t value, std::uintptr_t datum)
{
    const Code answer = m_bCancel ? ESARV_CANCELLED : SARV_OK;
    const qint64 done = qint64(m_nFilesDone) * kPercent + value;
    const qint64 total = qint64(m_nTotalFiles) * kPercent;
    switch (type) {
    case kImageListingStarted:
        post(TransferMessage::Progress, 0, kPercent);
        break;
    case kImageListingProgress:
        post(TransferMessage::Progress, value, kPercent);
        break;
    case kImageFetchStarted:
    case kImageFetchProgress:
        post(TransferMessage::Progress, done, total,
             fromWide(reinterpret_cast<const char16_t*>(datum)));
        break;
    case kImageFetchDone:
        if (done < total)
            post(TransferMessage::Progress, done, total);
        ++m_nFilesDone;
        break;
    case kImageOperationEnded:
        post(TransferMessage::OperationEnded);
        m_bCancel = false;
        break;
    case kImageFailureNotice:
    case kImageOtherFailureNotice:
        post(TransferMessage::TransferError, 0);
        break;
    default:
        break;
    }
    return answer;
}

void CTransferWorker::post(TransferMessage message, qint64 w, qint64 l, const QString& name)
{
    const std::lock_guard lock(m_ownerMutex);
    if (!m_owner)
        return;
    CMireldaWrapper* owner = m_owner;
    const TransferNotice notice{message, w, l, name};
    QMetaObject::invokeMethod(
        owner, [owner, notice] { emit owner->posted(notice); }, Qt::QueuedConnection);
}

} // namespace glimmet
