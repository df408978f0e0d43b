/*
 * Runs the message view against the virtual phone and compares both ends: what the list, folder
 * pane and buttons show, and what the phone has on record. Every test calls start() first and then
 * acts through widgets, or through slots invoked by name where no widget offers the action. Most
 * effects arrive asynchronously, so they are polled with waitUntil() rather than checked at once.
 * Expected counts are taken from the phone's record or from the list before the action, not
 * written as fixed numbers.
 */
#include "tessaly/view/viewfixture.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "phone/api/messages.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "tessaly/list/messagesmodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <algorithm>

using testing::Contains;
using testing::HasSubstr;

namespace {

// Status 4 counts as unread; the tests below expect 5 once a message was opened. For records with
// folder and status 1/4, 1/5 and 3/5, folder 1 gives 2, or 1 with `unreadOnly`. A record that
// lacks a key reads as 0 there.
int countIn(const QJsonArray& messages, int folder, bool unreadOnly)
{
    int count = 0;
    for (const QJsonValue& message : messages) {
        const QJsonObject record = message.toObject();
        if (record.value("folder").toInt() == folder
            && (!unreadOnly || record.value("status").toInt() == 4))
            ++count;
    }
    return count;
}

} // namespace

TEST_F(TessalyView, ListsTheInboxBySenderNamesWithItsUnreadCount)
{
    start();
    const QJsonArray messages = phoneMessages();
    const int inbox = countIn(messages, 1, false);
    const int unread = countIn(messages, 1, true);
    // The text expected next has the form with an unread count: 5 messages with 2 unread give
    // "Inbox 5/(2)". The seed must therefore contain an unread message in the Inbox.
    ASSERT_GT(unread, 0);

    EXPECT_THAT(folderTexts(), Contains(QStringLiteral("Inbox %1/(%2)").arg(inbox).arg(unread)));
    // column() leaves out group rows, so its size is the number of messages even though the list
    // is grouped.
    EXPECT_EQ(column(CMessagesModel::ColumnMessage).size(), inbox);
    // The seeded messages come from the seeded contacts, whose read may end after the messages'.
    EXPECT_TRUE(support::waitUntil([this] {
        return column(CMessagesModel::ColumnFrom).contains(QStringLiteral("Alice Whitlow"));
    }));
    EXPECT_THAT(view()->findChild<QLabel*>("mp_labelName")->text().toStdString(),
                HasSubstr("Inbox"));
    support::screenshot(*workspace->window(), "tessaly-inbox");
}

TEST_F(TessalyView, SearchesSortsAndGroups)
{
    start();
    auto* search = view()->findChild<QLineEdit*>("mp_editSearch");
    auto* clear = button("mp_buttonClearSearch");
    const int all = int(column(CMessagesModel::ColumnMessage).size());

    QTest::keyClicks(search, "lunch");
    // The list need not be filtered yet when the last key is sent, hence the wait for the one
    // seeded message that matches.
    ASSERT_TRUE(
        support::waitUntil([&] { return column(CMessagesModel::ColumnMessage).size() == 1; }));
    EXPECT_THAT(column(CMessagesModel::ColumnMessage).first().toStdString(), HasSubstr("lunch"));
    EXPECT_TRUE(clear->isEnabled());
    clear->click();
    EXPECT_TRUE(
        support::waitUntil([&] { return column(CMessagesModel::ColumnMessage).size() == all; }));
    // The button follows the search field: it is enabled while there is text to clear and disabled
    // once the field is empty.
    EXPECT_FALSE(clear->isEnabled());

    // Sorted by date, grouped by it: the groups are the tree's first level.
    QTreeView* tree = rows();
    EXPECT_GT(tree->model()->rowCount(), 0);
    EXPECT_TRUE(tree->model()->hasChildren(tree->model()->index(0, 0)));
    // Invoked by name, which takes no more than a QObject pointer. Within one thread the call is
    // direct, so the new order can be read on the next line.
    QMetaObject::invokeMethod(list(), "onSortbyColumn", Q_ARG(int, CMessagesModel::ColumnFrom));
    QStringList senders = column(CMessagesModel::ColumnFrom);
    QStringList sorted = senders;
    // Must be the locale's order, not that of the character codes, or names with accents or mixed
    // case could be expected in other places than the list puts them.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    EXPECT_EQ(senders, sorted);
}

TEST_F(TessalyView, KeepsTheColumnLayoutOfEachFolderAcrossARestart)
{
    start();
    QTreeView* tree = rows();
    // A folder seen for the first time: the default columns from left to right, sorted by date.
    const auto shownColumns = [&] {
        QList<int> shown;
        for (int position = 0; position < tree->header()->count(); ++position) {
            // Walks the header by position on screen and translates each into the model's column,
            // so the result reflects moved sections. The lambda holds `tree` by reference and
            // follows it when it is set anew below.
            const int column = tree->header()->logicalIndex(position);
            if (!tree->isColumnHidden(column))
                shown.append(column);
        }
        return shown;
    };
    using Model = CMessagesModel;
    EXPECT_EQ(shownColumns(), (QList<int>{Model::ColumnType, Model::ColumnFrom,
                                          Model::ColumnMessage, Model::ColumnDate}));
    EXPECT_EQ(tree->columnWidth(Model::ColumnMessage), 250);
    // Any width other than the default of 250 would do; it tells a remembered width from a fresh
    // one.
    tree->setColumnWidth(Model::ColumnMessage, 321);
    // moveSection() takes positions, not columns, so the column is translated first. Moving it to
    // the last position puts From to the right of Date, whatever hidden columns lie between.
    tree->header()->moveSection(tree->header()->visualIndex(Model::ColumnFrom),
                                tree->header()->count() - 1);
    selectFolder("Sent");
    ASSERT_EQ(currentFolder(), "Sent");
    EXPECT_EQ(shownColumns(), (QList<int>{Model::ColumnType, Model::ColumnTo, Model::ColumnMessage,
                                          Model::ColumnDate}));
    // The default width here shows that the 321 set for the Inbox was not carried over to another
    // folder.
    EXPECT_EQ(tree->columnWidth(Model::ColumnMessage), 250);
    selectFolder("Inbox");
    EXPECT_EQ(tree->columnWidth(Model::ColumnMessage), 321);

    restart();
    // The restart replaced the view, so the old tree pointer must not be used any more.
    tree = rows();
    EXPECT_EQ(tree->columnWidth(Model::ColumnMessage), 321);
    EXPECT_EQ(shownColumns(), (QList<int>{Model::ColumnType, Model::ColumnMessage,
                                          Model::ColumnDate, Model::ColumnFrom}));
}

// Going to another folder and back shows the folder sorted and grouped as it was left.
TEST_F(TessalyView, KeepsTheSortingAndTheClosedGroupsOfAFolderWhenTheUserComesBack)
{
    start();
    // Grouped by sender, the phone numbers shown until the contacts' read ends make a single
    // group; every seeded message of the inbox comes from a contact.
    ASSERT_TRUE(support::waitUntil([this] {
        const QStringList senders = column(CMessagesModel::ColumnFrom);
        return std::ranges::none_of(senders,
                                    [](const QString& sender) { return sender.startsWith('+'); });
    }));
    ASSERT_TRUE(QMetaObject::invokeMethod(list(), "onSortbyColumn", Q_ARG(int, 0)));
    const QAbstractItemModel& model = *rows()->model();
    // With a single group the test could not tell that the closed one stays closed while the
    // others stay open.
    ASSERT_GT(model.rowCount(), 1);
    const QModelIndex group = model.index(0, 0);
    ASSERT_TRUE(model.hasChildren(group));
    // The group is remembered by its text, since a model index does not outlast the folder changes
    // below.
    const QString closed = group.data().toString();
    rows()->collapse(group);
    // Read from the model, not from the tree, so the rows of the collapsed group are included.
    const QStringList senders = column(CMessagesModel::ColumnFrom);

    selectFolder("Sent");
    ASSERT_EQ(currentFolder(), "Sent");
    selectFolder("Inbox");
    ASSERT_EQ(currentFolder(), "Inbox");

    EXPECT_EQ(column(CMessagesModel::ColumnFrom), senders);
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex shown = model.index(row, 0);
        // Exactly the group closed above must be collapsed: for its text the right side is false,
        // for the others true.
        EXPECT_EQ(rows()->isExpanded(shown), shown.data().toString() != closed)
            << qPrintable(shown.data().toString());
    }
    support::screenshot(*workspace->window(), "tessaly-inbox-again");
}

TEST_F(TessalyView, ShowsAMessageThatArrivesWithoutReadingTheFolderAgain)
{
    start();
    // Taken before the delivery, so that one further row is the sign of the arrival.
    const int before = int(column(CMessagesModel::ColumnMessage).size());
    phone.deliver("+15552000002", "A new one from the test");
    ASSERT_TRUE(support::waitUntil(
        [&] { return column(CMessagesModel::ColumnMessage).size() == before + 1; }));
    EXPECT_THAT(column(CMessagesModel::ColumnMessage),
                Contains(QStringLiteral("A new one from the test")));
    // Its group is open, also when the message is the first of it.
    const QAbstractItemModel& model = *rows()->model();
    QModelIndex group;
    // The message may have joined an existing group or opened a new one, so its group is searched
    // for by content. The outer loop ends as soon as `group` is valid.
    for (int row = 0; row < model.rowCount() && !group.isValid(); ++row) {
        const QModelIndex candidate = model.index(row, 0);
        for (int child = 0; child < model.rowCount(candidate); ++child)
            if (model.index(child, CMessagesModel::ColumnMessage, candidate).data().toString()
                == u"A new one from the test")
                group = candidate;
    }
    ASSERT_TRUE(group.isValid());
    EXPECT_TRUE(rows()->isExpanded(group));
}

namespace {

// QPointers turn null when their object is deleted, which lets a test watch the view drop a
// message. findChildren() searches the whole tree below the manager, and the class is matched by
// name.
QList<QPointer<QObject>> messagesOf(const QObject& manager)
{
    QList<QPointer<QObject>> messages;
    for (QObject* object : manager.findChildren<QObject*>()) {
        if (object->inherits("AMessage"))
            messages.append(object);
    }
    return messages;
}

} // namespace

// A read that waits before it starts, as the one after a send does, is still to come when a
// message arrives. A read asked for after the arrival lists that message itself, so it replaces
// it like every other one, rather than keeping the announced copy for the earlier read's sake.
TEST_F(TessalyView, AReadAskedForAfterAMessageArrivedReplacesItWhileAnEarlierReadIsPending)
{
    start();
    QObject* manager = messageManager();
    ASSERT_TRUE(manager);
    const QList<std::uint32_t> inbox{phone::kFolderInbox};
    // A minute keeps this read pending while the message arrives.
    constexpr std::uint32_t kLongWaitMs = 60'000;
    // The type in Q_ARG has to be spelled as in the slot's signature; otherwise invokeMethod()
    // finds no match and returns false, which the assertion catches.
    ASSERT_TRUE(QMetaObject::invokeMethod(manager, "RefreshFolders",
                                          Q_ARG(QList<std::uint32_t>, inbox),
                                          Q_ARG(std::uint32_t, kLongWaitMs)));

    // Must be taken before the delivery: the announced message is then the one object that is not
    // in this list.
    const QList<QPointer<QObject>> before = messagesOf(*manager);
    const QString text = u"Arrived while a read waited"_qs;
    phone.deliver("+15552000002", text);
    ASSERT_TRUE(
        support::waitUntil([&] { return column(CMessagesModel::ColumnMessage).contains(text); }));
    QPointer<QObject> announced;
    for (const QPointer<QObject>& message : messagesOf(*manager)) {
        if (!before.contains(message))
            announced = message;
    }
    // Guards the wait below, which would succeed at once on a pointer that was null from the
    // start.
    ASSERT_TRUE(announced);

    // This read replaces the waiting one.
    ASSERT_TRUE(QMetaObject::invokeMethod(
        manager, "RefreshFolders", Q_ARG(QList<std::uint32_t>, inbox), Q_ARG(std::uint32_t, 0)));
    // The text alone would not show the exchange, as the old and the new row read the same. The
    // pointer turning null proves that the announced object itself was deleted.
    EXPECT_TRUE(support::waitUntil([&] { return !announced; }));
    // Its copy comes in its place.
    EXPECT_TRUE(
        support::waitUntil([&] { return column(CMessagesModel::ColumnMessage).count(text) == 1; }));
}

// A quiet read of some folders, as an import asks for, replaces a read whose progress the view
// shows: the load goes on, so the view goes on showing it until the replacing read has ended.
TEST_F(TessalyView, ShowsTheLoadGoingOnWhileAQuietReadReplacesTheOneItShows)
{
    start();
    QObject* manager = messageManager();
    ASSERT_TRUE(manager);
    auto* refresh = button("mp_buttonRefresh");
    const int listed = int(column(CMessagesModel::ColumnMessage).size());

    // A read that shows its progress, held by the phone.
    phone.fault({"hang", "--function", "CAGetFolderInfo"});
    ASSERT_TRUE(QMetaObject::invokeMethod(manager, "RefreshFolders",
                                          Q_ARG(QList<std::uint32_t>, {phone::kFolderInbox}),
                                          Q_ARG(std::uint32_t, 0), Q_ARG(bool, true)));
    // The disabled button is the visible sign that a load is shown, and what the rest of the test
    // watches.
    ASSERT_TRUE(support::waitUntil([&] { return !refresh->isEnabled(); }));
    // Its replacement waits a while before it reads.
    constexpr std::uint32_t kWaitMs = 3'000;
    // Leaves out the last argument, which was true for the first read, so this one does not ask to
    // have its progress shown.
    ASSERT_TRUE(QMetaObject::invokeMethod(manager, "RefreshFolders",
                                          Q_ARG(QList<std::uint32_t>, {phone::kFolderDrafts}),
                                          Q_ARG(std::uint32_t, kWaitMs)));
    // The phone is released after the replacement was asked for. Earlier, the first read could
    // have run to its normal end and enabled the button.
    phone.clearFaults();
    // The cancelled read hands over what it had read of the Inbox, nothing, and ends.
    ASSERT_TRUE(
        support::waitUntil([&] { return column(CMessagesModel::ColumnMessage).isEmpty(); }));
    // Here the wait is meant to time out: the button must stay disabled for a full second, which
    // fits into the 3 seconds that the replacement waits before it reads.
    EXPECT_FALSE(support::waitUntil([&] { return refresh->isEnabled(); }, std::chrono::seconds(1)));

    // The replacement lists the Inbox again.
    EXPECT_TRUE(support::waitUntil([&] { return refresh->isEnabled(); }));
    // The replacement was asked for Drafts alone, yet the Inbox that the cancelled read left empty
    // must be complete again.
    EXPECT_EQ(int(column(CMessagesModel::ColumnMessage).size()), listed);
}

TEST_F(TessalyView, DisablesItsCommandsWhenThePhoneGoesAndReloadsWhenItComesBack)
{
    start();
    auto* refresh = button("mp_buttonRefresh");
    ASSERT_TRUE(support::waitUntil([&] { return refresh->isEnabled(); }));

    phone.unplug();
    // The view learns of the unplugging with some delay. Once this button has gone, the other
    // checks are made without waiting.
    ASSERT_TRUE(support::waitUntil([&] { return !refresh->isEnabled(); }));
    EXPECT_FALSE(button("mp_buttonNew")->isEnabled());
    EXPECT_EQ(refresh->toolTip(), "Refresh messages (your device needs to be connected)");
    EXPECT_TRUE(folderTexts().isEmpty());

    phone.plug();
    phone.select();
    // Not start(), because the workspace kept running and has to recover by itself.
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_TRUE(support::waitUntil([&] { return refresh->isEnabled(); }));
}

TEST_F(TessalyView, OpensAMessageInTheViewerAndMarksItReadOnThePhone)
{
    start();
    selectMessages("lunch");
    ASSERT_TRUE(button("mp_buttonOpen")->isEnabled());
    // No box is expected. Should one appear, this answer keeps it from blocking the click, and its
    // text lands in `boxTexts`, where the check after the click reports it.
    answerNextBox(CCommonMessageBox::Ok);
    button("mp_buttonOpen")->click();
    ASSERT_TRUE(boxTexts.isEmpty()) << qPrintable(boxTexts.join(' '));
    QWidget* viewer = nullptr;
    ASSERT_TRUE(support::waitUntil([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("CMEV") && window->isVisible())
                viewer = window;
        return viewer != nullptr;
    }));
    ASSERT_TRUE(support::waitUntil([&] {
        for (const QJsonValue& message : phoneMessages())
            if (message.toObject().value("text").toString().contains("lunch"))
                return message.toObject().value("status").toInt() == 5;
        return false;
    }));
    support::screenshot(*viewer, "tessaly-viewer");

    // A message that is open is neither copied nor deleted.
    EXPECT_FALSE(button("mp_buttonDelete")->isEnabled());
    // Closing the window is what makes the message available for deletion again.
    viewer->close();
    ASSERT_TRUE(support::waitUntil([&] { return button("mp_buttonDelete")->isEnabled(); }));
}

TEST_F(TessalyView, AMessageOpenedByItsIdentifierIsMarkedReadOnThePhoneAndInTheList)
{
    start();
    QJsonObject unread;
    // Does not stop at the first match, so the last unread message of the Inbox is the one used.
    for (const QJsonValue& message : phoneMessages())
        if (message["folder"].toInt() == 1 && message["status"].toInt() == 4)
            unread = message.toObject();
    ASSERT_FALSE(unread.isEmpty());
    // The identifier is passed as hexadecimal text, two digits for each byte: "1A" becomes "3141".
    const QString uid = QString::fromLatin1(unread["uid"].toString().toLatin1().toHex());
    // Both counts are taken before the message is opened. Afterwards the total must be the same
    // and the unread count one lower, so 5 and 2 would turn into "Inbox 5/(1)".
    const int inbox = countIn(phoneMessages(), 1, false);
    const int unreadCount = countIn(phoneMessages(), 1, true);
    const QString text = unread["text"].toString().left(20);
    // Makes the later wait meaningful, since isShownBold() is also false when no row matches the
    // text.
    ASSERT_TRUE(isShownBold(text));

    // As the launcher asks when its message list is clicked.
    workspace->selectView(kTessalyId, {uid, phone.serial()}, 5);
    QWidget* viewer = nullptr;
    ASSERT_TRUE(support::waitUntil([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("CMEV") && window->isVisible())
                viewer = window;
        return viewer != nullptr;
    }));
    // The message is found again by its identifier in a fresh record, because `unread` is a copy
    // that keeps the old status.
    EXPECT_TRUE(support::waitUntil([&] {
        for (const QJsonValue& message : phoneMessages())
            if (message["uid"] == unread["uid"])
                return message["status"].toInt() == 5;
        return false;
    }));
    const QString inboxText = QStringLiteral("Inbox %1/(%2)").arg(inbox).arg(unreadCount - 1);
    EXPECT_TRUE(support::waitUntil([&] { return folderTexts().contains(inboxText); }))
        << qPrintable(folderTexts().join(u", "));
    EXPECT_TRUE(support::waitUntil([&] { return !isShownBold(text); }));
    viewer->close();
}

TEST_F(TessalyView, WritesANewMessageInTheEditor)
{
    start();
    // click() does nothing on a disabled button, so without this check the wait below would merely
    // time out.
    ASSERT_TRUE(button("mp_buttonNew")->isEnabled());
    button("mp_buttonNew")->click();
    QWidget* editor = nullptr;
    ASSERT_TRUE(support::waitUntil([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("CMEE") && window->isVisible())
                editor = window;
        return editor != nullptr;
    }));
    support::screenshot(*editor, "tessaly-editor");
    // Queued before close(), which may ask whether to keep the message and would then wait for the
    // answer. If nothing was asked, the unused answer is dropped.
    answerNextBox(CCommonMessageBox::No);
    editor->close();
    support::dropWaitingAnswers();
}
