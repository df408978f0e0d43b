#pragma once

// The fixture of the whole bookmark runs: a partnership of the virtual phone and one PC store
// through Synch.Control, the synchronizer and the SyncML server with the phone's own client, and
// the readers that show each side: the phone's dump, the favourites folder through configparser
// and the browser stand-in's dump.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "support/engines/recordingsink.h"
#include "synch/synchfixture.h"

#include "syncapi/logtypes.h"

#include "bookmarks/browser/bookmarkshelper.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"

#include "support/phone/virtualphone.h"

#include "virtualphone/content/editor.h"
#include "virtualphone/core/phonestore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace bookmarkstest {

constexpr std::uint16_t kBookmarkDataType = 0x20;
constexpr std::int16_t kVersion = 0x12;

/// A title and the title of the folder that holds it ("" at the top), as each side shows them.
using Tree = std::map<QString, QString>;

class BookmarksWholeRun : public synchtest::SynchTest
{
protected:
    void prepare(std::uint16_t browser)
    {
        m_phone.set({u"syncml"_qs, u"version"_qs, u"1.2"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, u"wbxml"_qs});
        m_phone.set({u"feature"_qs, u"bookmarks"_qs, u"on"_qs});
        ASSERT_TRUE(smlservertest::writeContactsProfile(m_profile));
        writeProfile([browser](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kContacts, 0);
            setup.SetDataTypeEnabled(syncmodel::kBookmarks, 1);
            // The phone's side is found by the first key of node 0 among the other types,
            // never by the bookmarks' own, so a partnership keys its contacts as well.
            setup.SetApplicationKey(0, syncmodel::kContacts, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
            setup.SetApplicationKey(0, syncmodel::kBookmarks, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kBookmarks, u"PINDLE"_qs);
            setup.SetBookmarkBrowser(browser);
            setup.SetBookmarkMaxNestLevel(5);
            // Deletions go ahead without the question that the sync application would ask.
            setup.SetDeleteThreshold(30000);
            setup.SetBookmarkRoot(browser == bookmarks::kFirefox3 ? u"Phone"_qs : QString());
        });
        // Each store keeps its records, anchors among them, in the slot of its data type. The
        // contacts profile's records in the first slot are the contacts'.
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
                syncml.SetServerLocURI(u"Harvane"_qs);
                syncml.GetServerStores()->SetServerDataStore(syncmodel::kBookmarkStore,
                                                             u"Bookmarks"_qs, kBookmarkDataType);
                auto& client = syncml.editBlock().clientDataStore[syncmodel::kBookmarkStore];
                for (std::size_t i = 0; i < std::size(u"./Bookmarks"); ++i)
                    client.clientDatabase[i] = u"./Bookmarks"[i];
                client.dataType = kBookmarkDataType;
            }));
    }

    /// One task to its close-down: the results of its finished and close-down messages.
    std::vector<std::int64_t> run(std::chrono::milliseconds patience = support::kPatience)
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), kVersion, true);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, sink.get(), patience);
        m_log = sink->log;
        m_phoneMessages = transport.received();
        m_serverMessages = transport.sent();
        return task.finishedThenClosedDown();
    }

    /// Forgets the anchors of the bookmark store, so that the server asks for a slow run and
    /// the synchronizer starts from an empty shadow, pairing the two sides by content.
    void forgetAnchors()
    {
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
                auto& client = syncml.editBlock().clientDataStore[syncmodel::kBookmarkStore];
                std::fill(std::begin(client.clientAnchor), std::end(client.clientAnchor), u'\0');
                std::fill(std::begin(client.serverAnchor), std::end(client.serverAnchor), u'\0');
            }));
    }

    /// The phone's bookmarks by title, each with the title of its folder, as its dump shows them;
    /// a parent is the number that the item's uid ends in.
    Tree phoneTree() const
    {
        const QJsonArray items = m_phone.dump(u"bookmarks"_qs);
        const virtualphone::ItemStore store(m_phone.serial());
        std::map<qint64, QString> folders;
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            if (item.value(u"isFolder").toBool())
                folders[store.numberOf(item.value(u"uid").toString().toLatin1())] =
                    item.value(u"title").toString();
        }
        Tree tree;
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            const qint64 parent = item.value(u"parent").toInteger();
            const auto folder = folders.find(parent);
            tree[item.value(u"title").toString()] = parent == 0               ? QString()
                                                    : folder == folders.end() ? u"?"_qs
                                                                              : folder->second;
        }
        return tree;
    }

    /// The titles of the last run's log entries of that type, in the order they were logged.
    QStringList loggedTitles(std::int16_t type) const
    {
        QStringList titles;
        for (const support::LogRecord& entry : m_log) {
            if (entry.type == type)
                titles.append(entry.title);
        }
        return titles;
    }

    /// The titles of the last run's adds, in the order they were written.
    QStringList addedTitles() const { return loggedTitles(kLogAdd); }

    /// No add, change or delete in the last run's log.
    void expectNothingWritten() const
    {
        for (const support::LogRecord& entry : m_log) {
            EXPECT_TRUE(entry.type != kLogAdd && entry.type != kLogMod && entry.type != kLogDel)
                << entry.type << ": " << entry.title.toStdString() << "\n"
                << entry.text.toStdString() << "\n"
                << entry.text2.toStdString();
        }
    }

    void expectTheWholeNestingInOneRun();

    /// Runs the task in a process of its own and kills it after `moment` ms.
    void killARunAfter(int moment) const;
    /// Runs the task in a process of its own and kills it once `moment` holds; false when the
    /// run ended first.
    [[nodiscard]] bool killARunWhen(const std::function<bool()>& moment) const;

    /// Changes the phone's bookmarks as its own browser would: `change` is given them by title
    /// and an editor, and the change is kept when it answers true.
    using BookmarkChange =
        std::function<bool(std::map<QString, virtualphone::Item>&, virtualphone::Editor&)>;
    void onPhone(const BookmarkChange& change)
    {
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(state);
        virtualphone::ItemStore store(m_phone.serial());
        const phone::Code code = store.transact([&] {
            std::map<QString, virtualphone::Item> byTitle;
            for (virtualphone::Item& item : store.all(virtualphone::Kind::Bookmark))
                byTitle.emplace(std::get<virtualphone::Bookmark>(item.content).title, item);
            virtualphone::Editor editor(store, *state);
            return change(byTitle, editor) ? phone::SARV_OK : phone::ESARV_UNKNOWN_ERROR;
        });
        ASSERT_EQ(code, phone::SARV_OK);
    }

    /// Two new folders Twin at the top of the phone, with "In the first" in the one and "In the
    /// second" in the other: each of the phone's titles with the number of its folder.
    std::map<QString, qint64> addTwinsOnThePhone();

    /// The codes of the phone's Alerts in the last run: 200 for a two-way run, 201 for a slow one.
    QStringList phoneAlerts() const { return smlservertest::alertCodes(m_phoneMessages); }
    /// The codes of the server's Alerts in the last run, by which it answers the phone's.
    QStringList serverAlerts() const { return smlservertest::alertCodes(m_serverMessages); }

    /// On the seeded phone: a folder Kitchen added in Travel with cake in it, Phone added in
    /// Travel, trains 1 renamed, weather 2 moved to the top and library 3 deleted.
    void editThePhone()
    {
        using virtualphone::Bookmark;
        onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
            const auto number = [&](const QString& title) { return items.at(title).place.number; };
            const qint64 travel = number(u"Travel"_qs);
            const auto kitchen = editor.add(Bookmark{u"Kitchen"_qs, {}, true, travel});
            if (!kitchen)
                return false;
            Bookmark renamed = std::get<Bookmark>(items.at(u"trains 1"_qs).content);
            renamed.title = u"trains renamed"_qs;
            Bookmark moved = std::get<Bookmark>(items.at(u"weather 2"_qs).content);
            moved.parent = 0;
            return editor.add(
                       Bookmark{u"Phone added"_qs, u"https://added.example/"_qs, false, travel})
                   && editor.add(
                       Bookmark{u"cake"_qs, u"https://cake.example/"_qs, false, kitchen->number})
                   && editor.replace(number(u"trains 1"_qs), renamed, phone::kFolderRoot)
                   && editor.replace(number(u"weather 2"_qs), moved, phone::kFolderRoot)
                   && editor.remove(number(u"library 3"_qs), virtualphone::Kind::Bookmark);
        });
    }

    /// On the seeded phone, as its user does it in one sitting: bank 6 moved out of Travel into
    /// News, then Travel deleted with music 7, which it still holds.
    void moveOutAndDeleteOnThePhone()
    {
        using virtualphone::Bookmark;
        onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
            const auto number = [&](const QString& title) { return items.at(title).place.number; };
            Bookmark moved = std::get<Bookmark>(items.at(u"bank 6"_qs).content);
            moved.parent = number(u"News"_qs);
            return editor.replace(number(u"bank 6"_qs), moved, phone::kFolderRoot)
                   && editor.remove(number(u"Travel"_qs), virtualphone::Kind::Bookmark);
        });
    }

    /// On the seeded phone, in one sitting: Travel deleted with what it holds, and a new folder
    /// Travel made in News with new 9 in it.
    void deleteAndRemakeOnThePhone()
    {
        using virtualphone::Bookmark;
        onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
            const qint64 news = items.at(u"News"_qs).place.number;
            if (!editor.remove(items.at(u"Travel"_qs).place.number, virtualphone::Kind::Bookmark))
                return false;
            const auto travel = editor.add(Bookmark{u"Travel"_qs, {}, true, news});
            return travel
                   && editor.add(
                       Bookmark{u"new 9"_qs, u"http://new.example/"_qs, false, travel->number});
        });
    }

    support::VirtualPhone m_phone;
    std::vector<support::LogRecord> m_log;
    QByteArrayList m_phoneMessages;
    QByteArrayList m_serverMessages;
};

/// A moment in [0, `longest`) ms, told to the test's output so that a failure can be repeated.
int randomMoment(int longest);

QString favorites();

/// The favourites folder's shortcuts and folders, by title, with the folder that holds each.
Tree favoritesTree();

void shortcut(const QString& relative, const QByteArray& url);

/// Every shortcut below the favourites folder by title, with its URL as configparser reads it.
std::map<QString, QString> urlsByConfigparser();

/// Every folder below the favourites folder, as a path relative to it, as os.walk finds them.
QStringList foldersByPython();

/// The titles below the browser's sync root "Phone", each with its folder's title, as the
/// browser's own dump shows them; a title held twice is counted in `counts`.
Tree browserTree(std::map<QString, int>& counts);

/// The phone's bookmarks (not its folders) by title, with their URLs.
std::map<QString, QString> phoneUrls(const support::VirtualPhone& phone);

/// Each of the phone's titles with the number of the folder that holds it (0 at the top).
std::map<QString, qint64> phoneParents(const support::VirtualPhone& phone);

/// The phone's folders titled `title`, by their numbers.
std::vector<qint64> phoneFolders(const support::VirtualPhone& phone, const QString& title);

/// Each warning of a run's log by its text and the title of the record that it names.
QStringList warningsByTitle(const std::vector<support::LogRecord>& log);

/// Titles as a flat text, so that a failure shows them.
std::string describe(const Tree& tree);

/// The seeded phone's bookmarks after `moveOutAndDeleteOnThePhone`, beside the PC's `pcOwn`.
Tree movedOutTree(const Tree& pcOwn);

/// The seeded phone's bookmarks after `deleteAndRemakeOnThePhone`, beside the PC's `pcOwn`.
Tree remadeTree(const Tree& pcOwn);

/// Both sides after the edits of each: the phone's of `editThePhone`, and on the PC Fresh page
/// added in a new folder Fresh in Work, Start renamed, Old moved from Work into News and Wiki
/// deleted.
Tree editedTree();

} // namespace bookmarkstest
