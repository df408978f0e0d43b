#include "virtualphone/sarvel/folderlisting.h"

namespace virtualphone {

FolderListing::FolderListing(std::shared_ptr<PhoneLink> link, PhoneFiles files, const Node& folder)
    : m_link(std::move(link))
    , m_ticket(m_link->serial(), "listing")
    , m_files(std::move(files))
{
    for (Node& child : m_files.children(folder))
        (child.isFolder() ? m_folders : m_plainFiles).push_back(std::move(child));
}

phone::Result<Node> FolderListing::next(std::deque<Node>& nodes, const char* function)
{
    if (const phone::Code code = m_link->enter(function, m_stop.get_token());
        code != phone::SARV_OK)
        return code;
    const std::lock_guard lock(m_mutex);
    if (nodes.empty())
        return phone::ESARV_ALL_LISTED;
    Node node = std::move(nodes.front());
    nodes.pop_front();
    return node;
}

} // namespace virtualphone
