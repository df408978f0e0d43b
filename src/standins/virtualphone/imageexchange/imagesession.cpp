/*
 * Searches the phone's folders for files that the transfer log does not hold as they are now, and
 * keeps them as a listing to step through, look up and fetch from. listNewFiles() builds the
 * sorted files, which ImageListing then owns beside its log and an index by path. Progress goes to
 * the session's listeners, and a cancel from one of them ends the search with no result. Fetches
 * change the log in memory; it is saved when the listing restarts or is destroyed.
 */
#include "virtualphone/imageexchange/imagesession.h"

#include "phone/api/conversions.h"
#include "platform/disksync.h"
#include "virtualphone/files/phonefiles.h"

#include <QFileInfo>

namespace virtualphone::imageexchange {
namespace {

using namespace phone;

/// Grows with the folders done, as a share of those done and those known to be waiting.
class ListingProgress
{
public:
    explicit ListingProgress(ImageSession& session)
        : m_session(session)
    {}

    Code folderDone(std::size_t waiting)
    {
        ++m_done;
        // With 1 folder done and 3 waiting this is 25; if the next adds 4, it is 2 * 100 / (2 +
        // 6), again 25, and nothing is sent. The percentage thus never falls, and a cancel is
        // noticed only when it rises.
        const auto percent =
            std::uint32_t(std::min<std::size_t>(99, m_done * 100 / (m_done + waiting)));
        if (percent <= m_reported)
            return SARV_OK;
        m_reported = percent;
        return m_session.notify(kImageListingProgress, percent);
    }

private:
    ImageSession& m_session;
    std::size_t m_done = 0;
    std::uint32_t m_reported = 0;
};

} // namespace

ImageSession::ImageSession(std::shared_ptr<PhoneLink> link)
    : m_link(std::move(link))
    , m_ticket(m_link->serial(), "images")
{}

// Every listener is told, even after one has cancelled, and a later answer does not undo the
// cancel.
Code ImageSession::notify(std::uint32_t type, std::uint32_t value, std::uintptr_t datum)
{
    Code answer = SARV_OK;
    m_listeners.notify([&](IIEAPINotify* listener) {
        if (listener->Notify(type, value, datum) == ESARV_CANCELLED)
            answer = ESARV_CANCELLED;
    });
    return answer;
}

ImageListing::ImageListing(std::shared_ptr<ImageSession> session, QString logFile, TransferLog log,
                           std::vector<ListedFile> files)
    : m_session(std::move(session))
    , m_logFile(std::move(logFile))
    , m_log(std::move(log))
    , m_files(std::move(files))
{
    // Keys are folded, so find() ignores case. Positions and the pointers handed out stay valid
    // because `m_files` is const.
    for (std::size_t index = 0; index < m_files.size(); ++index)
        m_index.insert(m_files[index].path.toString().toCaseFolded(), index);
}

const ListedFile* ImageListing::next()
{
    return m_position < m_files.size() ? &m_files[m_position++] : nullptr;
}

ImageListing::~ImageListing()
{
    saveLog();
}

void ImageListing::restart()
{
    m_position = 0;
    // Saved before the next transfer begins, while the log still names the copies of this one.
    saveLog();
    m_log.beginTransfer();
}

void ImageListing::saveLog()
{
    if (m_log.isChanged())
        m_log.save(m_logFile);
}

bool ImageListing::putFolderOnDisk(const QString& folder)
{
    if (m_foldersOnDisk.contains(folder))
        return true;
    // Only a success is remembered, so a failed flush is tried again at the next fetch.
    if (!platform::syncFolder(QFileInfo(folder).absolutePath()))
        return false;
    m_foldersOnDisk.insert(folder);
    return true;
}

const ListedFile* ImageListing::find(QStringView phonePath) const
{
    const auto found = m_index.constFind(PhonePath(phonePath).toString().toCaseFolded());
    return found == m_index.cend() ? nullptr : &m_files[*found];
}

Result<std::vector<ListedFile>> listNewFiles(ImageSession& session, const PhonePath& folder,
                                             const QStringList& extensions, const TransferLog& log)
{
    const QSet<QString> wanted(extensions.begin(), extensions.end());
    const PhoneFiles files(session.link()->state());
    const auto start = files.findFolder(folder);
    if (!start)
        return ESARV_FOLDER_NOT_FOUND;

    std::vector<ListedFile> found;
    std::vector<std::pair<PhonePath, Node>> folders{{folder, *start}};
    ListingProgress progress(session);
    while (!folders.empty()) {
        // Moved out before the pop, which destroys the entry; the subfolders found below are
        // pushed onto the same stack.
        auto [path, node] = std::move(folders.back());
        folders.pop_back();
        if (const Code code = session.link()->proceed("IEFindFileBegin"); failed(code))
            return code;
        const Result<std::vector<Node>> children = files.readChildren(node);
        if (!children)
            return children.error();
        for (const Node& child : *children) {
            const PhonePath childPath = path / child.name;
            if (child.isFolder()) {
                folders.emplace_back(childPath, child);
                continue;
            }
            const ListedFile file{childPath, child.info.size(),
                                  toFileTime(child.info.lastModified())};
            // A logged file whose size or time has changed since counts as new: fetched at 1000
            // bytes, it is found again at 1200.
            if (wanted.contains(childPath.suffix().toCaseFolded())
                && !log.contains(childPath.toString(), file.bytes, file.modified))
                found.push_back(file);
        }
        // The folder's own subfolders are already among those waiting here.
        if (progress.folderDone(folders.size()) == ESARV_CANCELLED)
            return ESARV_CANCELLED;
    }
    std::ranges::sort(found, [](const ListedFile& one, const ListedFile& other) {
        return one.path.toString().compare(other.path.toString(), Qt::CaseInsensitive) < 0;
    });
    return found;
}

} // namespace virtualphone::imageexchange
