#include "tessaly/model/phone/folderlists.h"

#include <algorithm>
#include <utility>

CFolderLists::CFolderLists(const QString& serial, phone::Target target,
                           QList<std::uint32_t> folderIds, std::uint32_t listOptions, int listers)
    : m_serial(serial)
    , m_target(target)
    , m_folderIds(std::move(folderIds))
    , m_listOptions(listOptions)
    , m_listers(std::size_t(std::clamp(listers, 1, std::max(int(m_folderIds.size()), 1))))
{
    m_threads.reserve(m_listers.size());
    for (Lister& lister : m_listers)
        m_threads.emplace_back([this, &lister] { List(lister); });
}

CFolderLists::~CFolderLists()
{
    Stop();
    // Each list goes before the connection that made it.
    for (std::jthread& thread : m_threads)
        thread.join();
}

std::optional<CFolderLists::Folder> CFolderLists::Next()
{
    std::unique_lock lock(m_mutex);
    const auto allGiven = [this] {
        const bool nothingToClaim = m_stopped || m_nextClaim >= std::size_t(m_folderIds.size());
        return nothingToClaim && m_finished == m_nextClaim;
    };
    m_changed.wait(lock, [&] { return !m_ready.empty() || allGiven(); });
    if (m_ready.empty())
        return std::nullopt;
    const Folder folder = m_ready.front();
    m_ready.pop_front();
    return folder;
}

void CFolderLists::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

void CFolderLists::List(Lister& lister)
{
    if (auto connection = phone::ContentConnection::open(m_serial, m_target)) {
        lister.connection.emplace(std::move(*connection));
    } else {
        {
            const std::lock_guard lock(m_mutex);
            if (++m_listersWithoutConnection == int(m_listers.size()))
                FinishUnlisted();
        }
        m_changed.notify_all();
        return;
    }
    for (std::size_t index = 0; Claim(index);) {
        auto listed = lister.connection->list(m_folderIds.at(qsizetype(index)), m_listOptions);
        if (!listed) {
            Finish(index, nullptr, true);
            continue;
        }
        lister.lists.push_back(std::move(*listed));
        Finish(index, &lister.lists.back(), false);
    }
}

bool CFolderLists::Claim(std::size_t& index)
{
    const std::lock_guard lock(m_mutex);
    if (m_stopped || m_nextClaim >= std::size_t(m_folderIds.size()))
        return false;
    index = m_nextClaim++;
    return true;
}

void CFolderLists::Finish(std::size_t index, const phone::IdList* list, bool leftOut)
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_finished;
        if (!leftOut)
            m_ready.push_back({m_folderIds.at(qsizetype(index)), list});
    }
    m_changed.notify_all();
}

void CFolderLists::FinishUnlisted()
{
    for (; !m_stopped && m_nextClaim < std::size_t(m_folderIds.size()); ++m_nextClaim) {
        m_ready.push_back({m_folderIds.at(qsizetype(m_nextClaim)), nullptr});
        ++m_finished;
    }
}
