/*
 * Runs the contact view as a plug-in inside a real workspace with virtual phones and checks it
 * from outside, through its widgets, its menus and the interfaces the frame uses. Some tests load
 * the message or calendar view beside it, to follow requests, settings and closing from one view
 * to the other. Phone data and layout changes arrive with a delay, so most checks poll until a
 * state is reached. Tests outside the fixture build their own phone and workspace, because they
 * need other plug-ins or a restart.
 */
#include "corbane/dialogs/commonmessagebox.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/plugin/viewfixture.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/printers.h"
#include "support/screenshot.h"
#include "viewapi/associationcommand.h"
#include "viewapi/fileassociation.h"
#include "viewapi/interviewservice.h"
#include "viewapi/plugablecontrol.h"
#include "viewapi/plugininitialize.h"
#include "viewapi/sharefeature.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>

namespace {

/// Keeps what a plug-in asks of the frame's register of file types.
class RecordedAssociations : public IFileAssociation, public IAssociationCommand
{
public:
    // Hands itself out as the command object, so calls on the register and calls on the new file
    // type end up in one list, in the order they were made.
    IAssociationCommand* createAssociation(QStringList extensions, QString icon,
                                           QString typeName) override
    {
        calls << u"create "_qs + extensions.join(u',') + u' ' + typeName;
        this->icon = icon;
        return this;
    }
    void removeAssociation(QString extension, QString typeName) override
    {
        calls << u"remove "_qs + extension + u' ' + typeName;
    }
    void removeFileType(QString typeName) override { calls << u"drop "_qs + typeName; }
    IAssociationCommand* openFileType(QString) override { return nullptr; }
    bool isAssociated(QString, QString) override { return associated; }

    // Only the verb, the view and the operation are logged; the other arguments can vary without
    // failing the test.
    bool addCommand(QString verb, QString, QUuid viewId, qint32 operation, QString) override
    {
        calls << u"command "_qs + verb + u' ' + viewId.toString() + u' '
                     + QString::number(operation);
        return true;
    }
    bool setDefaultCommand(QString) override { return true; }
    bool removeCommand(QString) override { return true; }
    QStringList commands() override { return {}; }
    // Only logs the call: the object lives on the test's stack and must not delete itself.
    void release() override { calls << u"release"_qs; }

    QStringList calls;
    // Kept out of the call list, because the test checks only how the text ends and not the path
    // before it.
    QString icon;
    // True tells the plug-in that any extension it asks about is already associated.
    bool associated = true;
};

TEST_F(ContactViewTest, RegistersAndRemovesTheVCardFileType)
{
    workspace.start();
    auto* plugin = qobject_cast<IPluginInitialize*>(view());
    RecordedAssociations associations;
    plugin->installPlugin({}, &associations);
    const QString id = kViewId.toString();
    // The whole sequence is compared, so order counts: the old entry goes before the new one is
    // made, and the release comes after the command is added.
    EXPECT_EQ(associations.calls,
              (QStringList{u"remove .VCF Rostik"_qs, u"create .VCF Rostik"_qs,
                           u"command open "_qs + id + u" 1"_qs, u"release"_qs}));
    EXPECT_TRUE(associations.icon.endsWith(u",0"_qs)) << associations.icon.toStdString();

    // Empties the log so that the next comparison covers the removal alone.
    associations.calls.clear();
    plugin->uninstallPlugin(&associations);
    EXPECT_EQ(associations.calls, (QStringList{u"remove .VCF Rostik"_qs, u"drop Rostik"_qs}));
}

TEST_F(ContactViewTest, APhoneSelectedAfterTheViewHasEndedChangesNothing)
{
    phone->seed(1);
    startWithContacts(1);
    ASSERT_TRUE(waitForIdle());
    // From here on the view object still exists, but its work has been ended through the plug-in
    // interface.
    qobject_cast<IPluginInitialize*>(view())->uninitialize();

    const QString serial = phone->serial();
    // The slot gets the serial once as its second argument and once as its first. No state is
    // compared afterwards; the test requires that both calls still resolve by name and return.
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onPhoneSelected", Q_ARG(QString, QString()),
                                          Q_ARG(QString, serial), Q_ARG(qint32, 0)));
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onPhoneSelected", Q_ARG(QString, serial),
                                          Q_ARG(QString, QString()), Q_ARG(qint32, 0)));
}

TEST_F(ContactViewTest, ShowsThePhonesContactsInPalisade)
{
    phone->seed(5);
    startWithContacts(5);
    // The title follows the group pane, whose read may end after the list's.
    const auto* title = child<QLabel>(u"labelTitle"_qs);
    // The full title needs both the group's name and the phone's, so polling for it also covers
    // the group pane's read.
    EXPECT_TRUE(support::waitUntil([&] {
        return title->text() == u"All Contacts - Kavrel KV-500"_qs;
    })) << title->text().toStdString();
    EXPECT_TRUE(
        support::waitUntil([&] { return child<QPushButton>(u"buttonNew"_qs)->isEnabled(); }));
    support::screenshot(*workspace.window(), u"rostik-details"_qs);
}

TEST_F(ContactViewTest, GivesTheNamesTheRoomOfAWiderWindow)
{
    phone->seed(5);
    startWithContacts(5);
    QTreeView* rows = list();
    QWidget* window = workspace.window();
    window->resize(800, 600);
    // Widths are read only after the layout has followed the resize, otherwise the starting values
    // could belong to the old window size.
    ASSERT_TRUE(support::waitUntil([&] { return rows->viewport()->width() < 700; }));
    const int narrowView = rows->viewport()->width();
    const int narrow = rows->columnWidth(0);
    const int mobile = rows->columnWidth(1);

    window->resize(1200, 700);
    // The margin of 200 makes sure that the new size has really reached the list. If the viewport
    // then grows from 600 to 1000, the name column has to gain at least 400 / 3 = 133 pixels.
    ASSERT_TRUE(support::waitUntil([&] { return rows->viewport()->width() > narrowView + 200; }));
    // The names share the new room with the last column, which fills the rest as it did.
    EXPECT_GE(rows->columnWidth(0), narrow + (rows->viewport()->width() - narrowView) / 3);
    EXPECT_EQ(rows->columnWidth(1), mobile);
    support::screenshot(*window, u"rostik-wide"_qs);
}

TEST_F(ContactViewTest, ShowsTilesSearchesAndFollowsTheNameOrder)
{
    phone->seed(5);
    startWithContacts(5);
    ASSERT_TRUE(waitForIdle());
    invoke("onTilesView");
    support::screenshot(*workspace.window(), u"rostik-tiles"_qs);
    // The button of the view in use is disabled, which makes it the sign that tiles are showing.
    // The restart test reads it the same way.
    EXPECT_FALSE(child<QToolButton>(u"buttonTiles"_qs)->isEnabled());
    invoke("onDetailsView");

    auto* search = child<QLineEdit>(u"editSearch"_qs);
    // The search ignores case: "grace" has to find the one contact among the five whose name is
    // written "Grace".
    QTest::keyClicks(search, u"grace"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return rowCount() == 1; }));
    EXPECT_TRUE(child<QPushButton>(u"buttonClearSearch"_qs)->isEnabled());
    child<QPushButton>(u"buttonClearSearch"_qs)->click();
    // The field empties at once with the click, while the rows may come back later and are waited
    // for.
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_TRUE(support::waitUntil([&] { return rowCount() == 5; }));

    QAction* lastFirst =
        workspace.menuAction({u"View"_qs, u"Name Order"_qs, u"Last Name First"_qs});
    ASSERT_TRUE(lastFirst);
    // Changing the order rewrites names already in the list, so column 0 is polled for the new
    // form, with no refresh asked for.
    lastFirst->trigger();
    EXPECT_TRUE(support::waitUntil([&] { return column(0).contains(u"Tanaka Grace"_qs); }))
        << column(0).join(u", "_qs).toStdString();
}

TEST(ContactViewRestart, StartsInTheViewAndNameOrderLastChosen)
{
    const QUuid id(u"{DA479C8F-72DA-407a-BF46-1FD318D8D29F}"_qs);
    {
        // The first workspace lives in its own block, so it is closed and destroyed before the
        // second starts. What the second shows can then come only from stored settings.
        support::Workspace workspace({u"Rostik"_qs});
        workspace.start();
        ASSERT_TRUE(QMetaObject::invokeMethod(workspace.plugin(id), "onTilesView"));
        QAction* lastFirst =
            workspace.menuAction({u"View"_qs, u"Name Order"_qs, u"Last Name First"_qs});
        ASSERT_TRUE(lastFirst);
        lastFirst->trigger();
        ASSERT_TRUE(workspace.close());
    }
    support::Workspace workspace({u"Rostik"_qs});
    workspace.start();
    QObject* view = workspace.plugin(id);
    // A disabled tiles button means that the view started in tiles, without the slot being called
    // in this session.
    EXPECT_FALSE(view->findChild<QToolButton*>(u"buttonTiles"_qs)->isEnabled());
    QAction* lastFirst =
        workspace.menuAction({u"View"_qs, u"Name Order"_qs, u"Last Name First"_qs});
    ASSERT_TRUE(lastFirst);
    EXPECT_TRUE(lastFirst->isChecked());
}

TEST_F(ContactViewTest, APhoneWithoutGroupsHasATitleOfItsNameCutToFit)
{
    const QString name(60, u'N');
    // The fixture's phone is replaced before anything is seeded or started, so the view meets only
    // this one.
    phone = std::make_unique<support::VirtualPhone>(
        QStringList{u"--model"_qs, u"KV-10"_qs, u"--name"_qs, name});
    phone->seed(2);
    startWithContacts(2);
    ASSERT_TRUE(waitForIdle());
    const QString title = child<QLabel>(u"labelTitle"_qs)->text();
    // "Contacts - " has 11 characters and the name 60, 71 in all. The cut keeps the first 50, that
    // is the prefix and 39 letters of the name, and the dots bring the title to 53.
    EXPECT_EQ(title, (u"Contacts - "_qs + name).left(50) + u"..."_qs);
}

TEST(ContactViewWithMessages, TradesServicesWithTheMessageViewThroughTheFrame)
{
    // Declared before the workspace and so destroyed after it: the phone outlasts the views that
    // read from it.
    support::VirtualPhone phone;
    CContactItem ann;
    ann.SetFirstName(u"Ann"_qs);
    ann.SetGeneralMobile(u"+15550100"_qs);
    ASSERT_EQ(ann.Save(phone.serial()), 0u);
    support::Workspace workspace({u"Rostik"_qs, u"Tessaly"_qs});
    workspace.start();
    const QUuid id(u"{DA479C8F-72DA-407a-BF46-1FD318D8D29F}"_qs);
    workspace.selectView(id);
    QObject* view = workspace.plugin(id);
    auto* list = view->findChild<QTreeView*>();
    // First the row has to appear, then the contact's data has to be read, and only then is the
    // row selected, because the message action is judged by the selected contact.
    ASSERT_TRUE(support::waitUntil([&] { return list->model()->rowCount() == 1; }));
    ASSERT_TRUE(waitForContactsRead(*view));
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QAction* message =
        workspace.menuAction({u"File"_qs, u"Send"_qs, u"New Message to Contact..."_qs});
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->isEnabled());
    QAction* card = workspace.menuAction({u"File"_qs, u"Send"_qs, u"Business Card..."_qs});
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());

    // Both ways through the frame's wiring: a message to the contact opens the message view's
    // editor, and the message view's "save the sender" opens a contact editor with the number.
    const auto windowTitled = [](const QString& part) -> QWidget* {
        // Gives the first visible top-level window whose title contains the text, or null, which
        // keeps the wait around it going until the editor opens.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle().contains(part))
                return window;
        return nullptr;
    };
    message->trigger();
    EXPECT_TRUE(support::waitUntil([&] { return windowTitled(u"Message Editor"_qs); }));

    QObject* messages = workspace.plugin(QUuid(u"{DCFE9F94-57A7-47a3-BF32-055264C02DBE}"_qs));
    ASSERT_TRUE(messages);
    // Invoked by name on the message view, this takes the place of the user's command there. 1201
    // is the service that the contact view describes as "Save mobile number to Contacts".
    ASSERT_TRUE(QMetaObject::invokeMethod(messages, "RequestService_SaveSenderToContacts",
                                          Q_ARG(qint32, 1201),
                                          Q_ARG(QStringList, {u"+15550199"_qs})));
    QLineEdit* number = nullptr;
    ASSERT_TRUE(support::waitUntil([&] {
        // Visibility and text are both checked, since a field of this name may exist without being
        // shown or may hold another number.
        for (QLineEdit* edit : view->findChildren<QLineEdit*>(u"mobileEdit"_qs))
            if (edit->isVisible() && edit->text() == u"+15550199"_qs)
                number = edit;
        return number != nullptr;
    }));
}

/// Palisade with the contact and the message view, around a phone whose messages come from its
/// contacts.
class ContactsAndMessages : public testing::Test
{
protected:
    static inline const QUuid kContactsId{u"{DA479C8F-72DA-407a-BF46-1FD318D8D29F}"_qs};
    static inline const QUuid kMessagesId{u"{DCFE9F94-57A7-47a3-BF32-055264C02DBE}"_qs};

    // Seeding happens once per test and not in start(), so a restart within a test meets the same
    // phone with the same contacts.
    ContactsAndMessages() { phone.seed(5, 8); }

    void start()
    {
        // Also used for a restart, after the caller has closed the running workspace. The new
        // object is built before the assignment destroys the old one.
        workspace = std::make_unique<support::Workspace>(QStringList{u"Rostik"_qs, u"Tessaly"_qs});
        workspace->start();
    }

    /// The names of the contact list, once the view shows them all.
    QStringList contactNames() const
    {
        workspace->selectView(kContactsId);
        QObject* view = workspace->plugin(kContactsId);
        // A function that returns a value cannot use the ASSERT macros, so a failed wait is
        // recorded here and the names found so far are still returned.
        EXPECT_TRUE(waitForContactsRead(*view));
        QStringList names;
        const QAbstractItemModel& model = *view->findChild<QTreeView*>()->model();
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, 0).data().toString();
        return names;
    }

    /// Whether the message list shows `name` as a sender, waiting for the names to be read.
    bool messagesShowSender(const QString& name) const
    {
        workspace->selectView(kMessagesId);
        QWidget* list = workspace->plugin(kMessagesId)->findChild<QWidget*>(u"mp_list"_qs);
        // The rows are collected anew at every poll, because senders' names may be filled in after
        // the rows appear. If there is no list at all, the wait runs out and the answer is false.
        return support::waitUntil(
            [&] { return list && senders(*list->findChild<QTreeView*>()).contains(name); });
    }

    void chooseInContacts(const QString& order) const
    {
        // The contact view is brought to the front first, so the menu path is looked up while that
        // view is the selected one.
        workspace->selectView(kContactsId);
        QAction* choice = workspace->menuAction({u"View"_qs, u"Name Order"_qs, order});
        ASSERT_TRUE(choice);
        choice->trigger();
    }

    // The member order matters: the workspace is declared last and so destroyed first, while the
    // phone it talks to still exists.
    support::VirtualPhone phone;
    std::unique_ptr<support::Workspace> workspace;

private:
    /// The texts of the From column in every row below the date groups.
    static QStringList senders(const QTreeView& tree)
    {
        const QAbstractItemModel& model = *tree.model();
        // The column is found by its heading rather than by a fixed position, so moving columns
        // does not disturb the tests.
        int from = -1;
        for (int column = 0; column < model.columnCount(); ++column)
            if (model.headerData(column, Qt::Horizontal).toString() == u"From")
                from = column;
        QStringList names;
        for (int group = 0; group < model.rowCount(); ++group) {
            const QModelIndex parent = model.index(group, 0);
            for (int row = 0; row < model.rowCount(parent); ++row)
                names << model.index(row, from, parent).data().toString();
        }
        return names;
    }
};

TEST_F(ContactsAndMessages, ShowEveryNameInTheOneOrderChosenInTheContactView)
{
    start();
    // Before the user has chosen, both views put the first name first.
    EXPECT_TRUE(contactNames().contains(u"Alice Whitlow"_qs));
    EXPECT_TRUE(messagesShowSender(u"Alice Whitlow"_qs));

    // The choice is made in the contact view only, yet the message view has to follow within the
    // same session.
    chooseInContacts(u"Last Name First"_qs);
    EXPECT_TRUE(contactNames().contains(u"Whitlow Alice"_qs));
    EXPECT_TRUE(messagesShowSender(u"Whitlow Alice"_qs));
    // The close has to succeed before start() is called again, as the second half relies on what
    // the first session stored.
    ASSERT_TRUE(workspace->close());

    // The choice holds after a restart, also in the message view shown before the contact view.
    start();
    EXPECT_TRUE(messagesShowSender(u"Whitlow Alice"_qs));
    EXPECT_TRUE(contactNames().contains(u"Whitlow Alice"_qs));
    ASSERT_TRUE(workspace->close());
}

TEST_F(ContactViewTest, HasEverySignalAndSlotThatTheFrameAndTheMessageViewConnectByName)
{
    workspace.start();
    const QMetaObject& type = *view()->metaObject();
    // Connections made by name are resolved at run time, so renaming one of these or changing an
    // argument type would still compile. The texts are in Qt's normalized form, without spaces or
    // const references, because indexOfSignal() compares them as they stand and gives -1 when
    // there is no match.
    const char* const signalNames[] = {
        "viewActivated(QUuid,qint32)",
        "viewSelected(QUuid,QStringList,qint32)",
        "viewIconUpdated(QUuid,QString,QString,QIcon,QMap<qint32,QMovie*>)",
        "setNewItem(QUuid,QIcon,QString,QStringList,qint32,qint32)",
        "clearNewItem(QUuid,QString)",
        "clearAllNewItems(QUuid)",
        "progressBegin(QUuid,qint32,QString,QAction*)",
        "progressStep(QUuid,qint32,qint32,QString)",
        "progressEnd(QUuid,qint32,QString)",
        "serviceClosing(qint32)",
        "serviceEnabled(qint32,bool)",
        "showPreferences(QUuid,qint32)",
        "RequestService_SendMessageToContact(qint32,QStringList)",
        "RequestService_SendContactAsMMS(qint32,QStringList)",
    };
    for (const char* name : signalNames)
        EXPECT_GE(type.indexOfSignal(name), 0) << name;
    // indexOfSlot() finds only members declared as slots, so turning one of these into an ordinary
    // method fails the test too.
    const char* const slotNames[] = {
        "onViewSelected(QUuid,QStringList,qint32)",
        "onProgressCancel(QUuid)",
        "onPhoneSelected(QString,QString,qint32)",
        "onExecuteService(qint32,QStringList)",
        "onServiceClosing(qint32)",
        "onServiceEnabled(qint32,bool)",
    };
    for (const char* name : slotNames)
        EXPECT_GE(type.indexOfSlot(name), 0) << name;
}

TEST_F(ContactViewTest, AnswersTheFrameWithItsIdentityAndServices)
{
    workspace.start();
    auto* services = qobject_cast<IInterViewService*>(view());
    ASSERT_TRUE(services);
    const QUuid contacts(u"{8C6854A5-9F45-4095-AA8A-9F36C1560766}"_qs);
    const QUuid messages(u"{B7D42661-1397-406e-81E0-644349DE5437}"_qs);
    const QUuid mms(u"{F1E775B8-C026-4a5b-B8DE-299A259B0444}"_qs);
    // The answer depends on the interface asked for: two codes under the first id, none under the
    // second.
    EXPECT_EQ(services->getServiceCodes(contacts), (QList<qint32>{1201, 1202}));
    EXPECT_TRUE(services->getServiceCodes(messages).isEmpty());
    EXPECT_EQ(services->getServiceDescription(1201), u"Save mobile number to Contacts"_qs);
    EXPECT_TRUE(services->getServiceDescription(1203).isEmpty());
    // Refusals come in two kinds. The first call pairs 1101 with the mms id, though the receiver
    // is the view itself; the other two pass a plain QObject, which has no slot to connect to.
    EXPECT_FALSE(services->connectService(1101, mms, {}, {}, {}, {}, view()));
    QObject withoutTheSlot;
    EXPECT_FALSE(services->connectService(1101, messages, {}, {}, {}, {}, &withoutTheSlot));
    EXPECT_FALSE(services->connectService(1103, mms, {}, {}, {}, {}, &withoutTheSlot));

    // The spies have to exist before the services are enabled, since they record only what is
    // emitted afterwards. Two services are announced, as many as there are codes above, and one
    // feature.
    QSignalSpy enabled(view(), SIGNAL(serviceEnabled(qint32, bool)));
    QSignalSpy feature(view(), SIGNAL(featureEnabled(QUuid, bool)));
    services->enableServices(0);
    EXPECT_EQ(enabled.size(), 2);
    EXPECT_EQ(feature.size(), 1);

    auto* controls = qobject_cast<IPlugableControl*>(view());
    // 7 is an arbitrary mark: when there is no control to give, the view must return null and
    // leave the caller's variable alone.
    qint32 category = 7;
    EXPECT_EQ(controls->getControl(1, &category), nullptr);
    EXPECT_EQ(category, 7);

    auto* init = qobject_cast<IPluginInitialize*>(view());
    // The same check for a text: the category is returned, while the name passed in has to stay as
    // it was.
    QString name = u"unchanged"_qs;
    EXPECT_EQ(init->getPluginCategory(name), 0x01020001);
    EXPECT_EQ(name, u"unchanged"_qs);

    auto* share = qobject_cast<IShareFeature*>(view());
    // A freshly made id cannot belong to a known feature, so null is the right answer; the fixed
    // id has to yield an object.
    EXPECT_EQ(share->shareFeature(QUuid::createUuid()), nullptr);
    EXPECT_NE(share->shareFeature(QUuid(u"{52E1AB65-44A5-49e4-91F5-BBDAF100B453}"_qs)), nullptr);
}

} // namespace

// A view asked after the contacts view may still keep the window open; an import begun before
// the close then goes on to its end and its report, as though no close had been asked for.
TEST(ContactViewWithCalendar, AnImportGoesOnToItsReportWhenTheCalendarKeepsTheWindowOpen)
{
    using DWORD = std::uint32_t;
    support::VirtualPhone phone;
    support::Workspace workspace({u"Rostik"_qs, u"Almery"_qs});
    workspace.start();
    const QUuid contactsId(u"{DA479C8F-72DA-407a-BF46-1FD318D8D29F}"_qs);
    const QUuid calendarId(u"{E22AFCEC-F907-493e-8A8A-737F32ECC07D}"_qs);
    workspace.selectView(calendarId);
    // A start on the next day lies ahead at whatever hour the test runs.
    const QDateTime tomorrow(QDate::currentDate().addDays(1), QTime(10, 0));
    // Q_ARG passes the type's name as it is written, so the local alias is needed for the argument
    // to be called DWORD, as in the slot's signature.
    ASSERT_TRUE(QMetaObject::invokeMethod(workspace.plugin(calendarId), "onNewEditor",
                                          Q_ARG(DWORD, 1), Q_ARG(QDateTime, tomorrow)));
    // The editor must be open before the close is tried, because it is the reason for the
    // calendar's question.
    ASSERT_TRUE(support::waitUntil([] {
        return std::ranges::any_of(QApplication::topLevelWidgets(), [](const QWidget* window) {
            return window->objectName() == u"CEntryEditorClass" && window->isVisible();
        });
    }));
    workspace.selectView(contactsId);
    QObject* contacts = workspace.plugin(contactsId);
    // The phone was not seeded, so once this read is over the list is empty, and the five rows
    // expected at the end can come only from the file.
    ASSERT_TRUE(waitForContactsRead(*contacts));

    QTemporaryDir folder;
    QByteArray cards;
    for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Eve"})
        cards += "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;" + QByteArray(name) + "\r\nEND:VCARD\r\n";
    const QString file = support::writeFile(folder.filePath(u"five.vcf"_qs), cards);
    // The import's report may come up before the calendar's question or over it, whichever the
    // load of the machine lets finish first: each box is answered by what it asks.
    const QString calendarQuestion = u"calendar editors still open"_qs;
    QStringList boxes;
    const auto answerEitherBox = [&boxes, calendarQuestion] {
        // Each box is noted as its non-empty labels joined by "|". The report is later matched as
        // a whole text, so it has to be the only label with text in its box.
        support::whenModal<CCommonMessageBox>([&boxes, calendarQuestion](CCommonMessageBox& box) {
            QStringList shown;
            for (const QLabel* label : box.findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    shown << label->text();
            boxes.append(shown.join(u'|'));
            // The user keeps the calendar's editor and takes note of the report.
            box.done(boxes.last().contains(calendarQuestion) ? CCommonMessageBox::No
                                                             : CCommonMessageBox::Ok);
        });
    };
    // One call answers one box, and two are expected, so the handler is set up twice, before
    // either box can appear.
    answerEitherBox();
    answerEitherBox();
    ASSERT_TRUE(QMetaObject::invokeMethod(contacts, "ImportContacts",
                                          Q_ARG(QList<QString>, QList<QString>{file})));

    // The contacts view agrees and the calendar asks; the window stays open.
    EXPECT_FALSE(workspace.close());
    EXPECT_TRUE(support::waitUntil([&] { return boxes.size() == 2; }));
    // With exactly two boxes, one containing the question and one equal to the report, each has
    // come up once, in whichever order.
    EXPECT_EQ(boxes.filter(calendarQuestion).size(), 1) << qPrintable(boxes.join(u'\n'));
    EXPECT_EQ(boxes.count(u"5 contacts imported successfully."_qs), 1)
        << qPrintable(boxes.join(u'\n'));
    EXPECT_TRUE(support::waitUntil(
        [&] { return contacts->findChild<QTreeView*>()->model()->rowCount() == 5; }));
    // After the refused close the view has to go on reading, so the imported contacts are waited
    // for as after a normal start.
    EXPECT_TRUE(waitForContactsRead(*contacts));
}
