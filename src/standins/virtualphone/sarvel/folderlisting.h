#pragma once

#include "virtualphone/core/family.h"
#include "virtualphone/core/handleticket.h"
#include "virtualphone/files/phonefiles.h"

#include <deque>

namespace virtualphone {

/// A find handle: what a folder held when the listing began.
class FolderListing : public HandleObject
{
public:
    FolderListing(std::shared_ptr<PhoneLink> link, PhoneFiles files, const Node& folder);

    phone::Result<Node> nextFolder() { return next(m_folders, "SARVFindNextFolder"); }
    phone::Result<Node> nextFile() { return next(m_plainFiles, "SARVFindNextFile"); }

    void close() override { m_stop.request_stop(); }

private:
    phone::Result<Node> next(std::deque<Node>& nodes, const char* function);

    std::shared_ptr<PhoneLink> m_link;
    HandleTicket m_ticket;
    PhoneFiles m_files; ///< Keeps the nodes' memories alive.
    std::stop_source m_stop;
    std::mutex m_mutex;
    std::deque<Node> m_folders;
    std::deque<Node> m_plainFiles;
};

} // namespace virtualphone
