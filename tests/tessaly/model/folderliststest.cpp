#include "tessaly/model/phone/folderlists.h"

#include "phone/api/messages.h"
#include "support/phone/virtualphone.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Uids = QList<QByteArray>;

const QList<std::uint32_t> kFolders = {phone::kFolderInbox,  phone::kFolderOutbox,
                                       phone::kFolderSent,   phone::kFolderArchive,
                                       phone::kFolderDrafts, phone::kFolderTemplates};

Uids uidsOf(const phone::IdList& list)
{
    Uids uids;
    for (const phone::CA_ITEM_ID& id : list.ids())
        uids.append(QByteArray(reinterpret_cast<const char*>(id.uid), int(id.uidLength)));
    return uids;
}

/// Each folder given, in the order given, with its uids; none for a folder given without a list.
std::vector<std::pair<std::uint32_t, std::optional<Uids>>> everyFolder(CFolderLists& lists)
{
    std::vector<std::pair<std::uint32_t, std::optional<Uids>>> given;
    while (const std::optional<CFolderLists::Folder> folder = lists.Next())
        given.emplace_back(folder->id,
                           folder->list ? std::optional(uidsOf(*folder->list)) : std::nullopt);
    return given;
}

// Every folder comes once with the phone's own list of it, however many folders share a lister.
TEST(FolderLists, GivesEachFolderOnceWithThePhonesList)
{
    support::VirtualPhone device;
    device.seed(0, 600);
    const auto connection =
        phone::ContentConnection::open(device.serial(), phone::Target::TextMessages);
    ASSERT_TRUE(connection);
    std::map<std::uint32_t, Uids> expected;
    for (const std::uint32_t id : kFolders)
        expected[id] = uidsOf(*connection->list(id));
    ASSERT_GT(expected[phone::kFolderInbox].size(), 100);

    for (const int listers : {1, 2, 8}) {
        SCOPED_TRACE(listers);
        CFolderLists lists(device.serial(), phone::Target::TextMessages, kFolders,
                           phone::kListDefault, listers);
        std::map<std::uint32_t, Uids> given;
        for (const auto& [id, uids] : everyFolder(lists)) {
            ASSERT_TRUE(uids);
            EXPECT_TRUE(given.emplace(id, *uids).second) << "folder " << id << " came twice";
        }
        EXPECT_EQ(given, expected);
    }
}

// A folder that the phone cannot list is left out, as a read that lists it itself leaves it out;
// with no connection at all, every folder comes without a list, in order, for the reader to list.
TEST(FolderLists, LeavesOutWhatCannotBeListedAndLeavesTheRestToTheReader)
{
    support::VirtualPhone device;
    device.seed(0, 30);
    device.failCall(u"CAGetIDList"_qs, phone::ESARV_BAD_ARGUMENT, 1);
    {
        CFolderLists lists(device.serial(), phone::Target::TextMessages, kFolders,
                           phone::kListDefault, 1);
        std::vector<std::uint32_t> ids;
        for (const auto& [id, uids] : everyFolder(lists))
            ids.push_back(id);
        EXPECT_EQ(ids, std::vector<std::uint32_t>(kFolders.begin() + 1, kFolders.end()));
    }

    device.clearFaults();
    device.fault({u"busy"_qs});
    CFolderLists lists(device.serial(), phone::Target::TextMessages, kFolders, phone::kListDefault,
                       2);
    const auto given = everyFolder(lists);
    ASSERT_EQ(given.size(), std::size_t(kFolders.size()));
    for (std::size_t index = 0; index < given.size(); ++index) {
        EXPECT_EQ(given[index].first, kFolders.at(qsizetype(index)));
        EXPECT_FALSE(given[index].second);
    }
}

// Stopped, it lists nothing more and ends once what was under way is given.
TEST(FolderLists, EndsOnceStopped)
{
    support::VirtualPhone device;
    device.seed(0, 30);
    device.fault({u"slow"_qs, u"20"_qs, u"--function"_qs, u"CAGetIDList"_qs});
    CFolderLists lists(device.serial(), phone::Target::TextMessages, kFolders, phone::kListDefault,
                       1);
    ASSERT_TRUE(lists.Next());
    lists.Stop();
    EXPECT_LT(everyFolder(lists).size(), std::size_t(kFolders.size() - 1));
}

} // namespace
