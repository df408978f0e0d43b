#include "tessaly/list/messagessubnavigation.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/messagesms.h"

#include <QCoreApplication>
#include <QListView>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kInbox = 1;
constexpr std::uint32_t kSent = 3;
constexpr std::uint32_t kWork = 4100;

/// The folder pane over a manager whose folders are put in by hand, relayed as the view does.
struct Pane
{
    Pane()
    {
        using Manager = CMessageManager;
        using Navigation = CMessagesSubnavigation;
        QObject::connect(&manager, &Manager::BeginFolderRemoving, &pane,
                         &Navigation::BeginFolderRemoving);
        QObject::connect(&manager, &Manager::EndFolderRemoving, &pane,
                         &Navigation::EndFolderRemoving);
        QObject::connect(&manager, &Manager::BeginFolderInserting, &pane,
                         &Navigation::BeginFolderInserting);
        QObject::connect(&manager, &Manager::EndFolderInserting, &pane,
                         &Navigation::EndFolderInserting);
        QObject::connect(&pane, &Navigation::FolderSelected,
                         [this](CMessageFolder* folder) { shown = folder; });
        for (const auto& [id, name] :
             {std::pair{kInbox, u"Inbox"_qs}, {kSent, u"Sent"_qs}, {kWork, u"Work"_qs}}) {
            manager.InsertFolder(new CMessageFolder(id, name));
        }
        pane.SetManager(&manager);
    }

    CMessageManager manager{nullptr, nullptr};
    CMessagesSubnavigation pane;
    QPointer<CMessageFolder> shown;
};

} // namespace

// The list shows whatever folder the pane selects: one that the manager has let go of is
// deleted soon after, and painting its rows then reads freed memory.
TEST(FolderPane, LetsGoOfTheFoldersThatAReloadRemoves)
{
    Pane folders;
    folders.pane.SelectFolder(kInbox);
    ASSERT_EQ(folders.shown, folders.manager.FindFolderById(kInbox));

    folders.manager.RemoveAllFolders();
    EXPECT_EQ(folders.shown, nullptr);
    EXPECT_EQ(folders.pane.GetCurrentFolder(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    folders.manager.InsertFolder(new CMessageFolder(kSent, u"Sent"_qs));
    folders.pane.SelectFolder(kSent);
    EXPECT_EQ(folders.shown, folders.manager.FindFolderById(kSent));
}

TEST(FolderPane, KeepsTheCurrentFolderOnlyWhileItStays)
{
    Pane folders;
    folders.pane.SelectFolder(kSent);
    CMessageFolder* work = folders.manager.FindFolderById(kWork);
    folders.manager.RemoveFolder(work);
    EXPECT_EQ(folders.shown, folders.manager.FindFolderById(kSent));
    EXPECT_EQ(folders.pane.GetCurrentFolder(), folders.manager.FindFolderById(kSent));

    // The folder shown is the one that goes, as when the user deletes it.
    folders.manager.RemoveFolder(folders.manager.FindFolderById(kSent));
    EXPECT_EQ(folders.shown, nullptr);
    EXPECT_EQ(folders.pane.GetCurrentFolder(), nullptr);
}

// A load changes the Inbox with every message that it adds; the pane reads the counts anew for
// each row that it hears has changed.
TEST(FolderPane, BringsTheCountsOfChangingFoldersUpToDateNowAndThen)
{
    Pane folders;
    QObject::connect(&folders.manager, &CMessageManager::FolderChanged, &folders.pane,
                     &CMessagesSubnavigation::FolderChanged);
    auto* list = folders.pane.findChild<QListView*>();
    ASSERT_TRUE(list);
    QSignalSpy changed(list->model(), &QAbstractItemModel::dataChanged);
    CMessageFolder* inbox = folders.manager.FindFolderById(kInbox);
    for (int number = 0; number < 300; ++number) {
        auto* message = new CMessageSMS;
        message->SetUid(QByteArray::number(number));
        inbox->AddMessage(message);
    }
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(changed.wait(1000));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), folders.manager.IndexOfFolder(inbox));
    EXPECT_TRUE(list->model()
                    ->index(changed.first().at(0).toModelIndex().row(), 0)
                    .data()
                    .toString()
                    .contains(u"300"));

    // One that goes before its row is brought up to date has no row any more.
    CMessageFolder* work = folders.manager.FindFolderById(kWork);
    emit work->FolderChanged(work);
    folders.manager.RemoveFolder(work);
    changed.clear();
    EXPECT_FALSE(changed.wait(500));
}
