/*
 * Answers what a phone holds: its memories, the videos in them and the folder for new videos.
 * readMemories() filters the memory types and pairs them by position with the folders in the root.
 * The folder names found there are what listVideos() and videoFolderOf() take as input; an empty
 * one stands for a memory without a folder, and both pass over it. Errors come back as result
 * codes, except that listVideos() hands those of single folders to a callback.
 */
#include "flickwell/core/phone/phonecontents.h"

#include "phone/devicemanager.h"
#include "phone/filesession.h"

using phone::FileSession;
using phone::PhonePath;

namespace flickwell {
namespace {

/// This model has one memory, whose folders lie directly in the root.
bool hasFlatRoot(const QString& model)
{
    return model.compare("TK-83", Qt::CaseInsensitive) == 0;
}

/// The root lists the memories' folders in the order of their types.
phone::Code assignFolders(const FileSession& session, QList<MemoryRecord>& memories)
{
    // The loop moves one record on per entry, so it relies on getting no more entries than there
    // are memories; their number goes along with the question. With fewer entries, the last
    // memories keep an empty folder.
    const auto root = session.folders({}, std::size_t(memories.size()));
    if (!root)
        return root.error();

    auto memory = memories.begin();
    for (const phone::FileEntry& entry : *root) {
        memory->secondText = entry.label;
        memory->folder = entry.name;
        ++memory;
    }
    return phone::SARV_OK;
}

bool isSystemFolder(const QString& path)
{
    // Looks for these parts anywhere in the path, so "C:\System" is left out because of "sys".
    return path.contains("Private", Qt::CaseInsensitive)
           || path.contains("sys", Qt::CaseInsensitive) || path.contains("cities");
}

bool isPhoneVideo(const PhonePath& file)
{
    static const QStringList suffixes{"3gp", "3g2", "mp4"};
    // A name without a dot is no video, even if it is "mp4"; "CLIP.3GP" is one.
    return file.name().contains('.') && suffixes.contains(file.suffix(), Qt::CaseInsensitive);
}

struct VideoSearch
{
    void searchTree(const PhonePath& folder)
    {
        // Checked on entry to every folder, so that after a stop or a lost phone the recursion
        // unwinds without asking the phone again.
        if (stop.stop_requested() || phoneGone || isSystemFolder(folder.toString()))
            return;

        const auto entries = session.list(folder);
        if (!entries) {
            phoneGone = phone::isPhoneGone(entries.error());
            // A memory whose card is taken out has no folder.
            if (entries.error() != phone::ESARV_CURRENT_FOLDER_NOT_FOUND)
                failed(entries.error());
            return;
        }
        for (const phone::FileEntry& entry : *entries) {
            if (entry.isFolder)
                searchTree(folder / entry.name);
            else if (isPhoneVideo(folder / entry.name))
                videos.append({entry.name, folder.toString(), entry.size, entry.modified});
        }
    }

    // The session and the callback are held by reference, so a search must not outlive the
    // listVideos() call that made it.
    const FileSession& session;
    const std::function<void(phone::Code)>& failed;
    std::stop_token stop;
    bool phoneGone = false;
    QList<PhoneFileEntry> videos;
};

/// The phone says where it wants videos in its own memory.
QString askForVideoFolder(const QString& serial, const QString& memoryFolder)
{
    const auto manager = phone::DeviceManager::open();
    if (!manager)
        return PhonePath().toString();

    const auto ask = [&](std::uint32_t type) {
        return manager->property(serial, "Videos", type).valueOr({});
    };
    // A property without an answer counts as empty and so leads to the fallback: for "C:", the
    // folder Videos inside Data.
    if (ask(phone::kPropertyFolderMemory) == "DEV")
        return PhonePath(ask(phone::kPropertyFolderPath)).toString();
    return (PhonePath(memoryFolder) / u"Data" / u"Videos").toString();
}

} // namespace

phone::Result<QList<MemoryRecord>> readMemories(const QString& serial, const QString& model)
{
    const auto session = FileSession::open(serial);
    if (!session)
        return session.error();
    // Has to come before the values are asked for below, which are taken as of this refresh.
    if (const phone::Code code = session->refreshMemoryValues(); phone::failed(code))
        return code;
    const auto types = session->memoryTypes();
    if (!types)
        return types.error();

    QList<MemoryRecord> memories;
    for (const QString& type : *types) {
        if (type.isEmpty() || type == "N/A" || (type == "MMC" && hasFlatRoot(model)))
            continue;
        // A memory whose values can't be read is left out, while the loss of the phone ends the
        // whole reading.
        if (const auto values = session->memoryValues(type, phone::Measure::AsRefreshed))
            memories.append({type, {}, {}, values->free, values->total, values->used});
        else if (phone::isPhoneGone(values.error()))
            return values.error();
    }

    // The pairing goes by position, so it needs the list already filtered. A single memory is not
    // looked up and gets its folder from the fallback below, if it is "DEV".
    if (memories.size() > 1 && !hasFlatRoot(model)) {
        if (const phone::Code code = assignFolders(*session, memories); phone::failed(code))
            return code;
    }
    for (MemoryRecord& memory : memories) {
        if (memory.name == "DEV" && memory.folder.isEmpty())
            memory.folder = hasFlatRoot(model) ? "\\" : "C:";
    }
    // Has to wait until the folders are assigned: before that "SYS" has none in any case, and
    // removing it would shift the pairing for the memories after it.
    memories.removeIf(
        [](const MemoryRecord& memory) { return memory.name == "SYS" && memory.folder.isEmpty(); });
    return memories;
}

phone::Result<QList<PhoneFileEntry>> listVideos(const QString& serial,
                                                const QStringList& memoryFolders,
                                                const std::function<void(phone::Code)>& failed,
                                                std::stop_token stop)
{
    const auto session = FileSession::open(serial);
    if (!session)
        return session.error();

    VideoSearch search{*session, failed, stop};
    for (const QString& folder : memoryFolders) {
        if (!folder.isEmpty())
            search.searchTree(PhonePath(folder));
    }
    // What was found up to a stop or a loss is dropped, so a caller never takes part of the videos
    // for the whole. If both happened, the stop is reported.
    if (stop.stop_requested())
        return phone::ESARV_CANCELLED;
    if (search.phoneGone)
        return phone::ESARV_CONNECTION_LOST;
    return search.videos;
}

QString videoFolderOf(const QString& serial, const QStringList& memoryFolders, int memoryIndex)
{
    // An index outside the list gives an empty folder too, and so an empty result.
    const QString memoryFolder = memoryFolders.value(memoryIndex);
    if (memoryFolder.isEmpty())
        return {};

    // Positions 1 and 2 get Videos directly below their folder without a question to the phone;
    // for the others, such as 0, the phone is asked.
    const bool isCard = memoryIndex == 1 || memoryIndex == 2;
    return isCard ? (PhonePath(memoryFolder) / u"Videos").toString()
                  : askForVideoFolder(serial, memoryFolder);
}

} // namespace flickwell
