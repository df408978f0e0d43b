#pragma once

#include "phone/contentconnection.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

/// The lists of the items of some folders of one kind of message, made ahead of their reading by a
/// few threads, each on a connection of its own, and taken in the order in which they are ready: a
/// folder is read while the next ones are listed, and a small folder listed beside a large one is
/// read first. A folder that cannot be listed is left out, as a read that lists it itself leaves
/// it out; one that no lister could take, since none could open a connection, is given without a
/// list, for the reader to list.
class CFolderLists
{
public:
    struct Folder
    {
        std::uint32_t id = 0;
        /// Valid while the object lives; null when the reader must list the folder itself.
        const phone::IdList* list = nullptr;
    };

    /// With no more listers than folders.
    CFolderLists(const QString& serial, phone::Target target, QList<std::uint32_t> folderIds,
                 std::uint32_t listOptions, int listers);
    /// Waits for the lists under way; lists nothing more.
    ~CFolderLists();
    CFolderLists(const CFolderLists&) = delete;
    CFolderLists& operator=(const CFolderLists&) = delete;

    /// The next folder that is ready, waiting for one; nothing once every folder has been given or
    /// left out.
    std::optional<Folder> Next();
    /// Lists no folder that is not under way already.
    void Stop();

private:
    /// One thread's connection, with the lists that it made, which must not outlive it.
    struct Lister
    {
        std::optional<phone::ContentConnection> connection;
        std::deque<phone::IdList> lists;
    };

    void List(Lister& lister);
    /// The next folder to list, false when none is left.
    bool Claim(std::size_t& index);
    /// The folder is done with: listed, or left out without a list.
    void Finish(std::size_t index, const phone::IdList* list, bool leftOut);
    void FinishUnlisted();

    const QString m_serial;
    const phone::Target m_target;
    const QList<std::uint32_t> m_folderIds;
    const std::uint32_t m_listOptions;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_nextClaim = 0;
    std::size_t m_finished = 0;
    int m_listersWithoutConnection = 0;
    bool m_stopped = false;
    std::deque<Folder> m_ready;

    std::vector<Lister> m_listers;
    std::vector<std::jthread> m_threads;
};
