// Image exchange (IEAPI).

#include "phone/api/conversions.h"
#include "phone/api/imageexchange.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/core/heap.h"
#include "virtualphone/imageexchange/imagesession.h"

#include <QDir>

using namespace phone;
using namespace virtualphone;
using namespace virtualphone::imageexchange;

namespace {

// Never deleted, so a listing still open when the process exits does not save its log. Its fetches
// are then held by the journal, which the next TransferLog::load() replays.
Family& family = *new Family;

// Folds each part as listNewFiles() folds the suffixes it compares: "JPG: Png::" gives "jpg" and
// "png", as empty parts are skipped.
QStringList extensionsOf(const char16_t* list)
{
    QStringList extensions;
    for (const QString& extension : fromWide(list).split(u':', Qt::SkipEmptyParts))
        extensions.append(extension.trimmed().toCaseFolded());
    return extensions;
}

// The order matters: the size is compared before the pointers are read, and fromWide() gets the
// log's path only when there is one. An absolute path does not depend on the process's working
// folder.
bool isUsable(const IEFindFilter* filter)
{
    return filter && filter->size == sizeof(IEFindFilter) && filter->transferLog
           && filter->extensions && QDir::isAbsolutePath(fromWide(filter->transferLog));
}

// Releases the texts of the record's last use first, so that one record can serve a whole loop of
// IEFindFileNext(). The caller must not leave stray values in `path` or `name` before the first
// call.
void describe(const ListedFile& file, IEFileInfo& record)
{
    heap::release(record.path);
    heap::release(record.name);
    record.path = heap::copyText(file.path.toString());
    record.name = heap::copyText(file.path.name());
    record.modified = file.modified;
    record.bytes = std::uint64_t(file.bytes);
}

QString pcFolderOf(const IEFileInfo& record)
{
    // Bounded by the array's end, so a folder that fills `pcFolder` without a closing zero is read
    // whole and no further.
    const auto end = std::find(std::begin(record.pcFolder), std::end(record.pcFolder), u'\0');
    return QString::fromUtf16(record.pcFolder, end - std::begin(record.pcFolder));
}

} // namespace

VIRTUALPHONE_ENTRY(IEAPI_Initialize)(std::uint32_t, void*)
{
    return family.initialize();
}

VIRTUALPHONE_ENTRY(IEAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(IEAPI_GetAPIVersion)(std::uint32_t* version)
{
    if (!version)
        return ESARV_INVALID_POINTER;
    *version = kImageExchangeApiVersion;
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(DAOpenIE)
(const char16_t* serial, std::uint32_t* media, const char16_t*, IEHandle* handle, std::uint32_t)
{
    if (!handle)
        return ESARV_INVALID_POINTER;
    *handle = nullptr;
    const auto link = PhoneLink::open(serial, media, "DAOpenIE");
    if (!link)
        return link.error();
    *handle = family.open<IEHandle>(std::make_shared<ImageSession>(*link));
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(DACloseIE)(IEHandle handle)
{
    return family.close<ImageSession>(handle);
}

VIRTUALPHONE_ENTRY(IERegisterNotificationIF)
(IEHandle handle, std::uint32_t action, IIEAPINotify* listener)
{
    return family.with<ImageSession>(
        handle, [&](ImageSession& session) { return session.listeners().apply(action, listener); });
}

VIRTUALPHONE_ENTRY(IEFindFileBegin)
(IEHandle handle, const char16_t* folder, const IEFindFilter* filter, IEFindHandle* find)
{
    if (!find)
        return ESARV_INVALID_POINTER;
    *find = nullptr;
    // Held as a shared pointer because the listing keeps it: the session lives as long as a
    // listing needs it, even past its own handle.
    const auto session = family.find<ImageSession>(handle);
    if (!session)
        return ESARV_INVALID_HANDLE;
    const PhonePath start(folder ? fromWide(folder) : QString());
    if (!isUsable(filter) || !start.isValid())
        return ESARV_INVALID_PARAMETER;
    if (const Code code = session->link()->enter("IEFindFileBegin"); failed(code))
        return code;

    const QString logFile = fromWide(filter->transferLog);
    // Loading may also write: a journal left behind is replayed into the log, which is saved
    // before the listing starts and stays so if a listener cancels.
    const auto log = TransferLog::load(logFile);
    if (!log)
        return log.error();
    if (session->notify(kImageListingStarted, 0) == ESARV_CANCELLED)
        return ESARV_CANCELLED;
    auto files = listNewFiles(*session, start, extensionsOf(filter->extensions), *log);
    if (!files)
        return files.error();
    // ListingProgress stops at 99, so 100 is sent here, once the files are found and sorted. A
    // cancel in answer has no effect any more.
    session->notify(kImageListingProgress, 100);
    *find = family.open<IEFindHandle>(
        std::make_shared<ImageListing>(session, logFile, *log, std::move(*files)));
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(IEFindFileNext)(IEFindHandle find, IEFileInfo* file)
{
    if (!file)
        return ESARV_INVALID_POINTER;
    if (file->size != sizeof(IEFileInfo))
        return ESARV_INVALID_PARAMETER;
    return family.with<ImageListing>(find, [&](ImageListing& listing) {
        const ListedFile* next = listing.next();
        if (!next)
            return ESARV_ALL_LISTED;
        describe(*next, *file);
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(IEFindFileRestart)(IEFindHandle find)
{
    return family.with<ImageListing>(find, [](ImageListing& listing) {
        listing.restart();
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(IEFetchFile)(IEFindHandle find, IEFileInfo* file, std::uint32_t options)
{
    if (!file || !file->path)
        return ESARV_INVALID_POINTER;
    if (file->size != sizeof(IEFileInfo))
        return ESARV_INVALID_PARAMETER;
    return family.with<ImageListing>(find, [&](ImageListing& listing) {
        // Only a file of the listing: neither its path nor its name in the record is trusted.
        const ListedFile* listed = listing.find(fromWide(file->path));
        if (!listed)
            return ESARV_FILE_NOT_FOUND;
        // Only the erase bit of `options` counts. The size and time that get logged are those of
        // the listing, not those in the caller's record.
        return fetchFile(listing, *listed, pcFolderOf(*file), options & kImageExchangeErase);
    });
}

// The find handle is not looked at, so a record can still be freed after its listing has ended.
VIRTUALPHONE_ENTRY(IEFreeIEFileInfoStructure)(IEFindHandle, IEFileInfo* file)
{
    if (!file)
        return SARV_OK;
    heap::release(file->path);
    heap::release(file->name);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(IEFindFileEnd)(IEFindHandle* find)
{
    if (!find || !*find)
        return SARV_OK;
    // The log is saved by the listing's destructor, so this code does not tell whether that
    // worked.
    const Code code = family.close<ImageListing>(*find);
    *find = nullptr;
    return code;
}
