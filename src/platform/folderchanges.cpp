/*
 * Watches folders through one non-blocking inotify descriptor and turns its notices into changes
 * by name. watch() registers a folder in two maps that mirror each other, and changes() drains the
 * queue, finding each notice's folder by its watch number. A folder that goes away leaves both
 * maps while the queue is read, so a caller who wants it again must call watch() anew.
 */
#include "platform/folderchanges.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// IN_ONLYDIR is no change but a condition: adding the watch fails when the path is not a folder.
constexpr std::uint32_t kFolderChanges = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kAdded = IN_CREATE | IN_MOVED_TO;
constexpr std::uint32_t kRemoved = IN_DELETE | IN_MOVED_FROM;
// The system sends IN_IGNORED and IN_UNMOUNT without being asked, so they are missing from the
// masks above.
constexpr std::uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

} // namespace

FolderChanges::FolderChanges()
    : m_notices(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{}

bool FolderChanges::watch(const QString& folder)
{
    if (!m_notices)
        return false;
    const int watch = ::inotify_add_watch(m_notices.get(), QFile::encodeName(folder).constData(),
                                          kEntryChanges | kFolderChanges);
    const auto before = m_watches.constFind(folder);
    // The path now names another folder, or none: a failed call gives -1, which differs from any
    // stored watch, so the old one is given up then too.
    if (before != m_watches.cend() && *before != watch) {
        ::inotify_rm_watch(m_notices.get(), *before);
        forget(*before);
    }
    if (watch < 0)
        return false;
    // A folder watched under another path before it was moved is the same watch.
    if (const auto named = m_folders.constFind(watch); named != m_folders.cend())
        m_watches.remove(*named);
    m_folders.insert(watch, folder);
    m_watches.insert(folder, watch);
    return true;
}

void FolderChanges::forget(int watch)
{
    const auto folder = m_folders.find(watch);
    if (folder == m_folders.end())
        return;
    // The path is read from the entry that the next line erases, so this order matters.
    m_watches.remove(*folder);
    m_folders.erase(folder);
}

std::vector<FolderChanges::Change> FolderChanges::changes()
{
    std::vector<Change> changes;
    if (m_notices)
        read(changes);
    return changes;
}

void FolderChanges::read(std::vector<Change>& changes)
{
    alignas(inotify_event) std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t size = ::read(m_notices.get(), buffer.data(), buffer.size());
        if (size < 0 && errno == EINTR)
            continue;
        // An empty queue ends here as well, since the descriptor does not block.
        if (size <= 0)
            return;
        for (ssize_t at = 0; at < size;) {
            inotify_event notice;
            std::memcpy(&notice, buffer.data() + at, sizeof notice);
            const char* name = buffer.data() + at + sizeof notice;
            at += ssize_t(sizeof notice + notice.len);
            // Must come before the lookup: this notice belongs to no watch and would be skipped
            // there.
            if (notice.mask & IN_Q_OVERFLOW) {
                changes.push_back({Change::Kind::Lost, {}, {}});
                continue;
            }
            const auto folder = m_folders.constFind(notice.wd);
            // Notices may still arrive for a watch already given up, such as the IN_IGNORED that
            // follows its removal; dropping them tells FolderGone once.
            if (folder == m_folders.cend())
                continue;
            const QString entry = notice.len > 0 ? QFile::decodeName(name) : QString();
            if (notice.mask & kAdded)
                changes.push_back({Change::Kind::Added, *folder, entry});
            else if (notice.mask & kRemoved)
                changes.push_back({Change::Kind::Removed, *folder, entry});
            if (notice.mask & kGone) {
                changes.push_back({Change::Kind::FolderGone, *folder, {}});
                // The system drops a folder's watch once the folder is deleted; a moved one is
                // given up here, as its path no longer names it.
                if (!(notice.mask & IN_IGNORED))
                    ::inotify_rm_watch(m_notices.get(), notice.wd);
                // Last, since it erases the entry that `folder` points to.
                forget(notice.wd);
            }
        }
    }
}

} // namespace platform
