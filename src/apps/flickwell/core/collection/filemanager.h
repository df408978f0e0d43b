#pragma once

#include "flickwell/core/collection/cachefiles.h"
#include "flickwell/core/collection/fileitem.h"
#include "flickwell/core/collection/phonelisting.h"
#include "flickwell/core/collection/phoneprofile.h"
#include "flickwell/core/phone/phonedispatcher.h"

#include <functional>
#include <list>
#include <memory>
#include <stop_token>

namespace flickwell {

class DurationStore;

using FileItemList = std::list<FileItem>;

/// Keeps the lists of videos and what is known of the current phone. It belongs to the GUI thread,
/// except for the static members and those that say otherwise, which any thread may call. A record
/// keeps its address for as long as it is in its list.
///
/// Long work runs on the threads of scanthread.h, extractdurationthread.h and mycollectionthread.h.
/// Each of them is stopped on its own: a stop request holds for that thread until it ends, and
/// never reaches a thread that starts after it.
class FileManager
{
public:
    static FileManager* instance();

    // My collection.
    QList<FileItem*> myCollectionItems();
    FileItem* AddToMyCollectionItems(const FileItem& item);
    /// Takes the list that refreshMyCollection() built.
    void setMyCollection(FileItemList items);
    /// Builds My collection anew into `items`: the device's videos, then those of the collection
    /// folder. Any thread.
    bool refreshMyCollection(FileItemList& items, DeviceInfo* device, const QString& folder,
                             std::stop_token stop = {});
    /// Adds the folder's MP4 and 3GP files. One that has the name and the size of a phone video
    /// completes that video's record; any other gets a record of its own.
    static bool scanMyCollectionFolder(FileItemList& items, const QString& folder);
    void removeMyCollectionItem(const QUuid& uuid);
    void clearMyCollection() { m_myCollection.clear(); }
    /// By FileItem::path(). A side of the result whose file is gone is emptied first.
    FileItem* findMyCollectionItem(const QString& path);
    /// In any letter case, as on the phone.
    bool hasPhoneName(const QString& baseName) const;

    // The scan results.
    QList<FileItem*> scanResults();
    FileItem* addScanResult(const FileItem& item);
    void removeScanResult(const QUuid& uuid);
    /// Makes room for a new scan, keeping the present results for restoreScanResults().
    void clearScanResults();
    void restoreScanResults();
    /// Stores the present results for the next run, then loadAppSettings().
    bool saveScanResults(bool reloadScanResults = false);
    /// Adds the profiles of AppSettings.xml and, when asked, reads the stored scan results.
    void loadAppSettings(bool reloadScanResults);
    /// Appends a record for each file that exists and is not empty.
    static void loadFileItems(FileItemList& items, const QList<CachedFile>& files);

    /// Tells of each video as a scan finds it, with its duration.
    using ScanReport = std::function<void(const CachedFile&)>;
    /// Appends every video file of a folder tree that is not empty to `found`, with its duration: a
    /// folder's files newest first, then its folders. `patterns` are name patterns joined by ",",
    /// matched in any letter case. Hidden entries and symbolic links are left out. Stops at the
    /// next file or folder once `stop` is requested. Any thread.
    static void scanFolder(QList<CachedFile>& found, const QString& folder, const QString& patterns,
                           DurationStore& durations, const ScanReport& report,
                           std::stop_token stop = {});
    /// Adds the files to the duration cache, or with `overwrite` makes them all it holds.
    static bool saveMyCollectionScanResults(const QList<CachedFile>& files, bool overwrite);

    // Copies of the records that the Transfers view shows.
    QList<FileItem*> transferItems();
    /// Replaces the copy that has the same uuid.
    FileItem* addTransferItem(const FileItem& item);
    FileItem* findTransferItem(const QUuid& uuid);
    void removeTransferItems(const QList<QUuid>& uuids);
    void detachTask(const QUuid& uuid);

    // Profiles.
    void loadPhoneProfiles() { m_profiles = readPhoneProfiles(); }
    const QList<PhoneProfile>& profiles() const { return m_profiles; }
    /// -1 when there is none.
    int phoneProfileIndex(const QString& phoneId) const;
    int currentPhoneProfileIndex() const { return phoneProfileIndex(m_phone.id); }

    // The current phone.
    void setPhoneDispatcher(PhoneDispatcher* dispatcher) { m_dispatcher = dispatcher; }
    /// Null unless the current phone is connected.
    QPointer<DeviceInfo> currentDevice() const;
    /// The phone that the user picked last, which is kept between runs.
    void setSelectedPhone(const QString& phoneId) { m_selectedPhoneId = phoneId; }
    const QString& selectedPhoneId() const { return m_selectedPhoneId; }
    /// Makes the selected phone current, from what is stored of it.
    void selectPhone();
    /// Makes a connected phone current, with the memories that it has read so far.
    void setPhoneFromDevice(DeviceInfo* device);
    void resetPhone() { m_phone = {}; }
    void updateRecommendedQuality(const QString& phoneId);

    const QString& currentPhoneId() const { return m_phone.id; }
    int connectionType() const { return m_phone.connection; }
    // These two follow the phone's profile as loadPhoneProfiles() read it last.
    int quality() const;
    int memoryIndex() const;
    int recommendedQuality() const { return m_recommendedQuality; }
    /// Of the memory that videos go to, as last read.
    qint64 freeMemory() const;
    const QStringList& memoryNames() const { return m_phone.memoryNames; }
    const QStringList& memorySecondTexts() const { return m_phone.memorySecondTexts; }
    const QStringList& memoryFolders() const { return m_phone.memoryFolders; }
    /// May ask the phone. Empty when the chosen memory has no folder.
    QString phoneVideoFolder() const;

    // Folders and names. No folder ends with a separator.
    static QString myCollectionFolder();
    static QString dataFolder();
    static QString appSettingsPath();
    static QString scannedFilesCachePath();
    static QString myCollectionCachePath();
    /// `path`, or with a number added when that file exists.
    static QString uniqueFilePath(const QString& path);
    /// Likewise, but no video on the phone has the name either.
    QString uniqueCollectionPath(const QString& path) const;

    /// Appends a line to the program's log.
    static bool log(const QString& text);

private:
    struct CurrentPhone
    {
        QString id;
        QString name;
        int connection = 0;
        int memoryIndex = 0;
        int quality = QualityLow;
        QStringList memoryNames;
        QStringList memorySecondTexts;
        QStringList memoryFolders;
    };

    FileItemList m_myCollection;
    FileItemList m_scanResults;
    FileItemList m_savedScanResults;
    FileItemList m_transfers;
    QHash<QUuid, FileItemList::iterator> m_transfersByUuid;

    QList<PhoneProfile> m_profiles;
    CurrentPhone m_phone;
    int m_recommendedQuality = QualityHigh;
    QString m_selectedPhoneId;
    QPointer<PhoneDispatcher> m_dispatcher;
    std::unique_ptr<PhoneListing> m_phoneListing = std::make_unique<PhoneListing>();
};

} // namespace flickwell
