/*
 * Drives the contact view's group list against a virtual phone and judges each step by the phone's
 * own dump of its groups, so a change that reached only the window does not pass. Setup saves
 * three contacts to the phone before the view starts. The test then makes a group, adds two
 * contacts to it and deletes one of them. Every step waits for the phone or the list to catch up
 * before the next begins, since each builds on the state the last one left.
 */
#include "rostik/model/contact/contactitem.h"
#include "rostik/plugin/viewfixture.h"
#include "support/modal.h"
#include "support/printers.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace {

class Groups : public ContactViewTest
{
protected:
    void SetUp() override
    {
        for (const QString& name : {u"Ann"_qs, u"Bob"_qs, u"Cid"_qs}) {
            CContactItem contact;
            contact.SetFirstName(name);
            ASSERT_EQ(contact.Save(phone->serial()), 0u);
        }
        startWithContacts(3);
        ASSERT_TRUE(waitForIdle());
    }

    QListView* groupList() const
    {
        return workspace.window()->findChild<QListView*>(u"listContactGroups"_qs);
    }

    /// The phone's groups and how many members each has.
    QMap<QString, int> phoneGroups() const
    {
        // A group the phone does not list yet reads as 0 through value(), so a wait on a member
        // count just goes on until the group appears.
        QMap<QString, int> groups;
        for (const QJsonValue group : phone->dump(u"groups"_qs)) {
            const QJsonObject object = group.toObject();
            groups[object[u"name"_qs].toString()] = object[u"members"_qs].toArray().size();
        }
        return groups;
    }

    void createGroup(const QString& name) const
    {
        QAction* action = workspace.menuAction({u"File"_qs, u"New"_qs, u"Contact Group"_qs});
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QLineEdit* editor = nullptr;
        // The predicate stores the editor it finds, so the pointer is set as soon as the wait
        // succeeds.
        ASSERT_TRUE(support::waitUntil(
            [&] { return (editor = groupList()->findChild<QLineEdit*>()) != nullptr; }));
        // Typing replaces the selected text; without this the new name would be mixed with
        // whatever the editor opened with.
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(Groups, AGroupMadeFromTheMenuTakesContactsThatThePhoneKeeps)
{
    createGroup(u"Crew & Co"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return phoneGroups().contains(u"Crew & Co"_qs); }))
        << QJsonDocument(phone->dump(u"groups"_qs)).toJson().constData();

    QWidget* pane = workspace.window()->findChild<QWidget*>(u"ContactsSubnavigation"_qs);
    ASSERT_TRUE(pane);
    // Row 0 of the group list has to bring up all three contacts, as the wait for three rows
    // shows.
    ASSERT_TRUE(QMetaObject::invokeMethod(pane, "onContactsListClicked",
                                          Q_ARG(QModelIndex, groupList()->model()->index(0, 0))));
    ASSERT_TRUE(support::waitUntil([&] { return rowCount() == 3; }));
    selectRows({0, 1});
    // In an action's text a doubled ampersand stands for one literal ampersand, so the slot has to
    // turn "Crew && Co" back into "Crew & Co" to find the group.
    QAction chosen(u"Crew && Co"_qs); // as the "Add to group" menu writes the name
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onAddToGroup", Q_ARG(QAction*, &chosen)));
    EXPECT_TRUE(support::waitUntil([&] { return phoneGroups().value(u"Crew & Co"_qs) == 2; }))
        << QJsonDocument(phone->dump(u"groups"_qs)).toJson().constData();
    support::screenshot(*workspace.window(), u"rostik-groups"_qs);

    // A member deleted from the phone leaves its groups there too.
    selectRows({0});
    // The answer is set up before the delete is invoked, because the question comes up while the
    // delete runs. Row 0 is one of the two members, so the group goes from 2 to 1.
    answerBox(nullptr, 0x4000);
    invoke("onButtonDelete");
    ASSERT_TRUE(support::waitUntil([&] { return rowCount() == 2; }));
    EXPECT_TRUE(support::waitUntil([&] { return phoneGroups().value(u"Crew & Co"_qs) == 1; }))
        << QJsonDocument(phone->dump(u"groups"_qs)).toJson().constData();
}

} // namespace
