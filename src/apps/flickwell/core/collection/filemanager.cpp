/*
 * Holds the program's records of videos in three lists: the collection, the scan results and the
 * transfers, next to the phone profiles and the phone in use. Callers get raw pointers into these
 * lists, which keep owning the records, so a pointer is good only until its record is removed or
 * its list replaced. The lists must not move their elements when they grow, because pointers and
 * stored iterators rely on that. Scan results and durations are kept on disk through the cache
 * file functions, in the data folder whose paths are defined here.
 */
#include "flickwell/core/collection/filemanager.h"

#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/cachefiles.h"
#include "flickwell/core/phone/confserver.h"
#include "platform/folders.h"

#include <QDir>
#include <QLoggingCategory>

using namespace flickwell::Kavrel_API;

namespace flickwell {
namespace {

/// What joins the collection. QT_LOGGING_RULES="kavrel.flickwell.collection.debug=true" shows it.
Q_LOGGING_CATEGORY(trace, "kavrel.flickwell.collection", QtWarningMsg)

QList<FileItem*> pointersTo(FileItemList& items)
{
    QList<FileItem*> pointers;
    pointers.reserve(qsizetype(items.size()));
    for (FileItem& item : items)
        pointers.append(&item);
    return pointers;
}

/// "a/video.mp4" becomes "a/video (1).mp4".
QString numbered(const QFileInfo& file, int number)
{
    // All four parts go into one arg() call, the number as text, so a "%1" within a file's name is
    // not taken for a placeholder.
    return u"%1/%2 (%3).%4"_qs.arg(file.absolutePath(), file.completeBaseName(),
                                   QString::number(number), file.suffix());
}

} // namespace

FileManager* FileManager::instance()
{
    static FileManager manager;
    return &manager;
}

QList<FileItem*> FileManager::myCollectionItems()
{
    return pointersTo(m_myCollection);
}

// The list stores a copy with the same uuid and task; the result points to that copy and not to
// the argument.
FileItem* FileManager::AddToMyCollectionItems(const FileItem& item)
{
    qCDebug(trace) << "\tFileManager::AddToMyCollectionItems Name:" << item.fileName()
                   << "\t\t\tlength:" << item.duration();
    return &m_myCollection.emplace_back(item);
}

void FileManager::setMyCollection(FileItemList items)
{
    m_myCollection = std::move(items);
}

// Fills the caller's list and leaves the collection alone; setMyCollection() puts the result in
// place. The phone's videos must come first, because the folder scan matches PC files against the
// records already in the list. Without a device only the PC's videos are found.
bool FileManager::refreshMyCollection(FileItemList& items, DeviceInfo* device,
                                      const QString& folder, std::stop_token stop)
{
    items.clear();
    if (device) {
        for (const PhoneFileEntry& entry : m_phoneListing->videosOf(*device, std::move(stop)))
            items.emplace_back().phone.setFromPhoneEntry(entry);
    }
    return scanMyCollectionFolder(items, folder);
}

bool FileManager::scanMyCollectionFolder(FileItemList& items, const QString& folder)
{
    // Files on the PC and on the phone are one video when they agree in this.
    const auto identityOf = [](const FileMirror& side) {
        // The suffix is not compared. A phone video "Clip" of 500 bytes and a PC file "clip.mp4"
        // of 500 bytes make one record.
        return std::pair(side.name.toCaseFolded(), side.size);
    };
    // A list for each identity, since the phone may hold the same name and size in several
    // folders. Each PC file takes one record off the list, so no record gets two PC sides.
    QHash<std::pair<QString, qint64>, QList<FileItem*>> unmatched;
    for (FileItem& item : items)
        unmatched[identityOf(item.phone)].append(&item);

    const QFileInfoList files =
        QDir(folder).entryInfoList({"*.mp4", "*.3gp"}, QDir::Files | QDir::NoSymLinks, QDir::Time);
    for (const QFileInfo& file : files) {
        PC side;
        side.setFromFile(file.absoluteFilePath());
        if (!side.exists)
            continue;
        // An identity that the phone does not have yields an empty list here, and the file then
        // gets a record of its own.
        QList<FileItem*>& twins = unmatched[identityOf(side)];
        FileItem& item = twins.isEmpty() ? items.emplace_back() : *twins.takeFirst();
        item.pc = side;
    }
    return true;
}

void FileManager::removeMyCollectionItem(const QUuid& uuid)
{
    m_myCollection.remove_if([&](const FileItem& item) { return item.uuid() == uuid; });
}

// Compares with path(), which is the PC path when the record has a PC side. An empty path is
// refused, as it would match a record without one.
FileItem* FileManager::findMyCollectionItem(const QString& path)
{
    const auto item = std::ranges::find(m_myCollection, path, &FileItem::path);
    if (path.isEmpty() || item == m_myCollection.end())
        return nullptr;

    // A side without a name no longer counts in location(), so this drops a side whose file is
    // gone. The record stays in the list and is returned even if both sides were dropped.
    const auto forget = [](FileMirror& side) {
        side.name.clear();
        side.path.clear();
    };
    if (!item->pc.existsNow())
        forget(item->pc);
    if (!item->phone.exists)
        forget(item->phone);
    return &*item;
}

bool FileManager::hasPhoneName(const QString& baseName) const
{
    // Records without a phone side have an empty phone name, so an empty base name must not match.
    return std::ranges::any_of(m_myCollection, [&](const FileItem& item) {
        return !baseName.isEmpty() && item.phone.name.compare(baseName, Qt::CaseInsensitive) == 0;
    });
}

QList<FileItem*> FileManager::scanResults()
{
    return pointersTo(m_scanResults);
}

FileItem* FileManager::addScanResult(const FileItem& item)
{
    return &m_scanResults.emplace_back(item);
}

// Removed from the saved list too, or restoreScanResults() would bring the record back. Copies
// share their uuid, so one test serves both lists.
void FileManager::removeScanResult(const QUuid& uuid)
{
    const auto isRemoved = [&](const FileItem& item) { return item.uuid() == uuid; };
    m_scanResults.remove_if(isRemoved);
    m_savedScanResults.remove_if(isRemoved);
}

void FileManager::clearScanResults()
{
    // What was saved before is replaced, so only the latest cleared list can be restored.
    m_savedScanResults = std::exchange(m_scanResults, {});
}

void FileManager::restoreScanResults()
{
    // New records, not new contents for the old ones: rows may still point at those.
    m_scanResults = FileItemList(m_savedScanResults);
}

// Writes path and duration only. With a reload the list is then rebuilt from that file, so earlier
// pointers to scan results end here and the new records have new uuids. The result tells about the
// writing alone.
bool FileManager::saveScanResults(bool reloadScanResults)
{
    QList<CachedFile> files;
    for (const FileItem& item : m_scanResults) {
        if (!item.isEmpty())
            files.append({item.pc.path, item.pc.duration});
    }
    const bool written =
        writeFileList(scannedFilesCachePath(), kScanResultsSection, files, /*overwrite=*/true);
    loadAppSettings(reloadScanResults);
    return written;
}

bool FileManager::saveMyCollectionScanResults(const QList<CachedFile>& files, bool overwrite)
{
    return writeFileList(myCollectionCachePath(), kDurationsSection, files, overwrite);
}

void FileManager::loadAppSettings(bool reloadScanResults)
{
    for (const PhoneProfile& profile : readProfiles(appSettingsPath())) {
        // Profiles already in memory win over those in the file, and of several with one id the
        // first is kept. Loading again therefore adds new phones but does not undo changes.
        if (phoneProfileIndex(profile.phoneId) < 0)
            m_profiles.append(profile);
    }
    if (!reloadScanResults)
        return;

    m_scanResults.clear();
    loadFileItems(m_scanResults, readFileList(scannedFilesCachePath(), kScanResultsSection));
    m_savedScanResults = m_scanResults;
}

void FileManager::loadFileItems(FileItemList& items, const QList<CachedFile>& files)
{
    for (const CachedFile& file : files) {
        PC side;
        side.duration = file.duration;
        // An entry that setFromFile() rejects gets no record.
        if (side.setFromFile(file.path))
            items.emplace_back().pc = side;
    }
}

QList<FileItem*> FileManager::transferItems()
{
    return pointersTo(m_transfers);
}

FileItem* FileManager::addTransferItem(const FileItem& item)
{
    // A video already in the list is overwritten in place, so pointers to its record stay good and
    // its output paths are kept.
    if (FileItem* copy = findTransferItem(item.uuid()))
        return &(*copy = item);

    const auto copy = m_transfers.insert(m_transfers.end(), item);
    // The uuid is the key from now on, so a record in this list must not be given a new one.
    m_transfersByUuid.insert(item.uuid(), copy);
    return &*copy;
}

FileItem* FileManager::findTransferItem(const QUuid& uuid)
{
    const auto entry = m_transfersByUuid.constFind(uuid);
    // The first dereference gives the stored list iterator, the second the record.
    return entry == m_transfersByUuid.cend() ? nullptr : &**entry;
}

void FileManager::removeTransferItems(const QList<QUuid>& uuids)
{
    for (const QUuid& uuid : uuids) {
        // A uuid that is unknown or listed twice has to be skipped, because take() would return an
        // iterator that points nowhere and must not be erased. take() also clears the index, so
        // the two containers stay in step.
        if (m_transfersByUuid.contains(uuid))
            m_transfers.erase(m_transfersByUuid.take(uuid));
    }
}

void FileManager::detachTask(const QUuid& uuid)
{
    if (FileItem* copy = findTransferItem(uuid))
        copy->setTask(nullptr);
}

int FileManager::phoneProfileIndex(const QString& phoneId) const
{
    const auto profile = std::ranges::find(m_profiles, phoneId, &PhoneProfile::phoneId);
    return profile == m_profiles.end() ? -1 : int(profile - m_profiles.begin());
}

QPointer<DeviceInfo> FileManager::currentDevice() const
{
    return m_dispatcher ? m_dispatcher->deviceInfo(m_phone.id) : nullptr;
}

void FileManager::selectPhone()
{
    // Everything but the id goes back to its default until setPhoneFromDevice() fills it in. The
    // recommended quality is worked out next, as the line after it needs the new value.
    m_phone = {.id = m_selectedPhoneId};
    updateRecommendedQuality(m_phone.id);
    m_phone.quality = m_recommendedQuality;
}

// The device must not be null. Its settings are read after applyProfile(), so they include what
// that call changed.
void FileManager::setPhoneFromDevice(DeviceInfo* device)
{
    loadPhoneProfiles();
    device->applyProfile();
    // Nothing is asked of the phone here, on the GUI thread: the memories are those read so far.
    m_phone = {
        .id = device->serial(),
        .name = device->friendlyName(),
        .connection = device->connectionMedia(),
        .memoryIndex = device->memoryIndex(),
        .quality = device->qualityLevel(),
        .memoryNames = device->memoryNames(),
        .memorySecondTexts = device->memorySecondTexts(),
        .memoryFolders = device->memoryFolders(),
    };
    updateRecommendedQuality(m_phone.id);
}

void FileManager::updateRecommendedQuality(const QString& phoneId)
{
    Phone_VideoCapabilities caps;
    const bool known = API_ConfServer(phoneId).readVideoCapabilities(caps);
    // A phone whose capabilities cannot be read gets medium quality.
    m_recommendedQuality = known ? caps.quality() : QualityMedium;
}

int FileManager::quality() const
{
    // A stored profile goes before the values taken from the device; memoryIndex() follows the
    // same rule.
    const int profile = currentPhoneProfileIndex();
    return profile < 0 ? m_phone.quality : m_profiles[profile].quality;
}

int FileManager::memoryIndex() const
{
    const int profile = currentPhoneProfileIndex();
    return profile < 0 ? m_phone.memoryIndex : m_profiles[profile].memory;
}

qint64 FileManager::freeMemory() const
{
    DeviceInfo* device = currentDevice();
    return device ? device->getAvailableMemory() : 0;
}

QString FileManager::phoneVideoFolder() const
{
    // Goes through memoryIndex(), so a memory chosen in the profile also decides the folder.
    return videoFolderOf(m_phone.id, m_phone.memoryFolders, memoryIndex());
}

QString FileManager::myCollectionFolder()
{
    const QString folder = productSettings().value("Settings/MyCollectionFolder").toString();
    return folder.isEmpty() ? productVideoFolder() : QDir(folder).absolutePath();
}

QString FileManager::dataFolder()
{
    const QString folder =
        platform::knownFolder(platform::Folder::AppData) + "/Kavrel/Kavrel Flickwell";
    // Created on each call, so the cache paths built on it can be written to at once; an existing
    // folder is left as it is.
    QDir().mkpath(folder);
    return folder;
}

QString FileManager::appSettingsPath()
{
    return dataFolder() + "/AppSettings.xml";
}

QString FileManager::scannedFilesCachePath()
{
    return dataFolder() + "/ScannedFilesCache.xml";
}

QString FileManager::myCollectionCachePath()
{
    return dataFolder() + "/MyCollectionCache.xml";
}

QString FileManager::uniqueFilePath(const QString& path)
{
    const QFileInfo wanted(path);
    QFileInfo candidate = wanted;
    // exists() is false for a link whose target is gone, though the name is taken, hence the
    // second test. Numbers are added to the wanted name: with "v.mp4" and "v (1).mp4" present the
    // result is "v (2).mp4".
    for (int number = 1; candidate.exists() || candidate.isSymLink(); ++number)
        candidate.setFile(numbered(wanted, number));
    return QDir::cleanPath(candidate.absoluteFilePath());
}

QString FileManager::uniqueCollectionPath(const QString& path) const
{
    const QString freeOnPc = uniqueFilePath(path);
    QString candidate = freeOnPc;
    for (int number = 1; hasPhoneName(QFileInfo(candidate).completeBaseName()); ++number)
        candidate = numbered(QFileInfo(candidate), number);
    // A name changed because of the phone may be taken on the PC, so it goes through both tests
    // again until neither changes it. If only the phone has "V", "v.mp4" becomes "v (1).mp4", and
    // the second round returns that.
    return candidate == freeOnPc ? candidate : uniqueCollectionPath(candidate);
}

bool FileManager::log(const QString& text)
{
    QFile file(platform::knownFolder(platform::Folder::Temporary) + "/Flickwell.log");
    const QString time = QDateTime::currentDateTime().toString(u"[dd/MM/yyyy HH:mm:ss] ");
    // Append mode creates the file when needed and keeps earlier lines. False means that it could
    // not be opened or that nothing was written.
    return file.open(QIODevice::Append) && file.write((time + text + '\n').toUtf8()) > 0;
}

} // namespace flickwell
