/*
 * Tests the groups pane together with the contacts model against a virtual phone. The fixture
 * seeds the phone, and start creates model and pane, points both at the phone and waits until they
 * have loaded. Tests then call the pane's slots or the groups model, or send events to the list,
 * and compare the rows with what the phone itself holds. Dialogs block their caller, so the answer
 * to a modal box is registered before the call that opens it.
 */
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filter/filtermodel.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroup.h"
#include "rostik/model/groups/contactgroupsmodel.h"
#include "rostik/model/groups/contactssubnavigation.h"
#include "rostik/model/groups/grouplist.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/model/phone/caapi.h"
#include "samplephone.h"
#include "styleapi/corvix.h"
#include "support/modal.h"
#include "support/resources.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using support::waitUntil;

/// The pane in groups mode over a contacts model, both following one phone, as the view wires
/// them.
class Groups : public testing::Test
{
protected:
    // Seeds and selects the phone but builds no widgets, so a test can still change the phone's
    // features or limits before it calls start.
    Groups()
    {
        EXPECT_TRUE(support::loadResourceLibrary("Rostik_Kavrel"));
        EXPECT_TRUE(QApplication::setStyle(corvix::kStyleKey));
        device.seed(4);
        device.select();
    }

    ~Groups() override
    {
        // The pane goes before the style changes and before the model it was given, which is
        // destroyed later with the other members.
        pane.reset();
        QApplication::setStyle("Fusion");
    }

    // Loads model and pane from the phone and returns when both are ready. A test may call it
    // again without names to see what the phone has kept.
    void start(const QStringList& groups = {})
    {
        // Groups have to be on the phone before it is selected below. Each gets two members, which
        // is where the "2" in the row texts comes from.
        if (!groups.isEmpty())
            rostiktest::addGroups(device, groups, 2);
        model = std::make_unique<CContactsModel>(nullptr);
        pane = std::make_unique<CContactsSubnavigation>();
        pane->SetGroupsMode(true, model.get(), true);
        pane->resize(300, 260);
        pane->show();
        // The spy is connected before either phoneSelected call, so no end signal is missed.
        ends = std::make_unique<QSignalSpy>(model.get(), &CContactsModel::progressEnd);
        model->phoneSelected(device.serial());
        pane->phoneSelected(device.serial());
        // One end signal is not enough: two must have come, and the model must have finished
        // updating.
        ASSERT_TRUE(waitUntil([&] { return ends->size() >= 2 && !model->IsUpdating(); }));
    }

    CContactGroupsModel& groups() const { return *pane->GroupsModel(); }
    CGroupList& list() const { return *pane->GroupList(); }
    // Row 0 is "All Contacts" and the last row is "Add new group"; the groups lie between them, so
    // the first group is row 1.
    QModelIndex row(int number) const { return groups().index(number, 0); }

    /// The phone's group of that name; an empty object when there is none.
    QJsonObject phoneGroup(const QString& name) const
    {
        // Dumps the phone's groups anew on each call, so the answer shows what was stored and not
        // what the model believes.
        for (const QJsonValue& group : device.dump("groups")) {
            if (group[u"name"_qs].toString() == name)
                return group.toObject();
        }
        return {};
    }

    static int memberCount(const QJsonObject& group)
    {
        // A group that is not on the phone comes as an empty object and counts 0 members.
        return int(group[u"members"_qs].toArray().size());
    }

    // Declared first and so destroyed last, after the model and the pane that follow this phone.
    support::VirtualPhone device;
    std::unique_ptr<CContactsModel> model;
    std::unique_ptr<CContactsSubnavigation> pane;
    std::unique_ptr<QSignalSpy> ends;
};

TEST_F(Groups, ListsThePhonesGroupsBetweenTheTwoRows)
{
    start({"cherry", "apple", "Banana"});
    // Three groups and the two fixed rows make five.
    ASSERT_EQ(groups().rowCount(), 5);
    EXPECT_EQ(row(0).data().toString(), "All Contacts 4");
    // Sorting ignores case: by character code "Banana" would come before "apple".
    EXPECT_EQ(row(1).data().toString(), "apple 2");
    EXPECT_EQ(row(2).data().toString(), "Banana 2");
    EXPECT_EQ(row(3).data().toString(), "cherry 2");
    EXPECT_EQ(row(4).data().toString(), "Add new group");
    EXPECT_EQ(row(1).data(Qt::ToolTipRole).toString(), "apple 2");
    EXPECT_EQ(groups().GetGroups(), QStringList({"apple", "Banana", "cherry"}));
    EXPECT_TRUE(groups().flags(row(1)) & Qt::ItemIsEditable);
    // The last row is a command and must not become the selected group.
    EXPECT_FALSE(groups().flags(row(4)) & Qt::ItemIsSelectable);

    QSignalSpy titles(pane.get(), &CContactsSubnavigation::SetTitleText);
    // Clicking a group narrows the contacts model to that group's two members.
    pane->onContactsListClicked(row(2));
    EXPECT_EQ(model->rowCount(), 2);
    ASSERT_TRUE(waitUntil([&] { return !titles.isEmpty(); }));
    EXPECT_EQ(titles.last()[0].toString(), "Banana - %1");
    support::screenshot(*pane, "rostik-groups");
}

TEST_F(Groups, ShowsAPhonesGroupNameAsTextInItsToolTip)
{
    start({"<b>Club</b>"});
    EXPECT_EQ(row(1).data().toString(), "<b>Club</b> 2");
    QTextDocument tip;
    // Renders the tool tip as rich text, as a tool tip would. If the name were not escaped, its
    // tags would vanish and "Club 2" would be left.
    tip.setHtml(row(1).data(Qt::ToolTipRole).toString());
    EXPECT_EQ(tip.toPlainText(), "<b>Club</b> 2");
}

TEST_F(Groups, CreatesAGroupThroughItsNameEditor)
{
    start();
    // Adds a row and opens its editor at once; the phone hears of the group when the name is
    // confirmed.
    pane->onNewContactGroup();
    ASSERT_EQ(groups().rowCount(), 3);
    auto* editor = list().findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "Group 1");
    // Names are limited as they are typed.
    editor->setText(QString(50, u'x'));
    // The text already has 50 characters, so the typed one would be the 51st and is refused.
    QTest::keyClick(editor, Qt::Key_A);
    EXPECT_EQ(editor->text().size(), 50);

    editor->setText("Family");
    QTest::keyClick(editor, Qt::Key_Return);
    // The group is stored on the phone after the editor closes, so the test waits for it there.
    ASSERT_TRUE(waitUntil([&] { return !phoneGroup("Family").isEmpty(); }));
    EXPECT_EQ(groups().GetGroups(), QStringList({"Family"}));
    EXPECT_FALSE(groups().GroupAt(1)->IsNew());

    // A second one, which Escape takes back before it reaches the phone.
    pane->onNewContactGroup();
    editor = list().findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    // "Group 1" is offered again, since the first group was renamed and the name is free.
    EXPECT_EQ(editor->text(), "Group 1");
    QTest::keyClick(editor, Qt::Key_Escape);
    // Back to three rows: the two fixed ones and "Family". The cancelled row is gone.
    ASSERT_TRUE(waitUntil([&] { return groups().rowCount() == 3; }));
    EXPECT_EQ(groups().GetGroups(), QStringList({"Family"}));
    EXPECT_EQ(device.dump("groups").size(), 1);
}

TEST_F(Groups, RefusesBadNamesWithAWarning)
{
    start({"Work", "Home"});
    QStringList warnings;
    // Registers one answer per expected box. Three names are refused below, but the blank one
    // shows no box, so two answers are enough.
    for (int answer = 0; answer < 2; ++answer) {
        support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
            warnings.append(box.windowTitle());
            box.done(CCommonMessageBox::Ok);
        });
    }
    QSignalSpy invalid(&groups(), &CContactGroupsModel::InvalidGroup);
    // "Home" sorts before "Work", which puts "Work" in row 2.
    const QModelIndex work = row(2);
    EXPECT_FALSE(groups().setData(work, "a/b", Qt::EditRole));
    EXPECT_FALSE(groups().setData(work, "Home", Qt::EditRole));
    EXPECT_FALSE(groups().setData(work, "   ", Qt::EditRole));
    EXPECT_EQ(warnings, QStringList({"Contacts", "Contacts"}));
    // InvalidGroup is sent for the blank name too, although no warning was shown for it.
    EXPECT_EQ(invalid.size(), 3);
    // Spaces around the name are cut off before it is stored, so the phone knows the group as
    // "Team".
    EXPECT_TRUE(groups().setData(work, " Team ", Qt::EditRole));
    EXPECT_FALSE(phoneGroup("Team").isEmpty());
    EXPECT_TRUE(phoneGroup("Work").isEmpty());
}

TEST_F(Groups, AddsAndRemovesMembersOnThePhone)
{
    start({"Family"});
    pane->onContactsListClicked(row(1));
    // The click slot is called directly, so the test sets the list's current row itself.
    list().setCurrentIndex(row(1));
    const QStringList uids = rostiktest::contactUids(device);
    // Dropping the same contacts again changes nothing.
    pane->AddToCurrentGroup({uids[2], uids[3], uids[2]});
    // Two members and two new contacts make four; the repeated identifier in the list is not
    // counted twice.
    EXPECT_EQ(memberCount(phoneGroup("Family")), 4);
    pane->AddToCurrentGroup({uids[2]});
    EXPECT_EQ(memberCount(phoneGroup("Family")), 4);
    EXPECT_EQ(model->rowCount(), 4);

    // Removing members asks first, and this answers the question with Yes.
    support::whenModal<CCommonMessageBox>(
        [](CCommonMessageBox& box) { box.done(CCommonMessageBox::Yes); });
    pane->RemoveFromGroup({GetContactFromIndex(model->index(0, 0))});
    EXPECT_EQ(memberCount(phoneGroup("Family")), 3);
    EXPECT_EQ(model->rowCount(), 3);

    // What the phone keeps is what a fresh start shows.
    start();
    EXPECT_EQ(row(1).data().toString(), "Family 3");
}

TEST_F(Groups, RemovesMembersFromTheNamedGroupWhileAnotherIsShown)
{
    start({"Family", "Work"});
    pane->onContactsListClicked(row(1));
    ASSERT_EQ(model->ShownGroup(), groups().GroupAt(1));
    ASSERT_EQ(model->rowCount(), 2);

    // The caller owns the contact that GetContactFromIndex returns.
    const std::unique_ptr<CContactItem> member(GetContactFromIndex(model->index(0, 0)));
    // Hands over a separate heap copy, because member stays with its unique_ptr and is used again
    // below.
    groups().RemoveFromGroup("Work", {new CContactItem(*member)});
    EXPECT_EQ(memberCount(phoneGroup("Work")), 1);
    EXPECT_EQ(memberCount(phoneGroup("Family")), 2);
    // "Family" is the group on view, so removing a member from "Work" must leave the visible rows
    // alone.
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_TRUE(groups().GroupAt(1)->Contains(member->uid()));
    EXPECT_FALSE(groups().GroupAt(2)->Contains(member->uid()));
}

TEST_F(Groups, TakesContactsDraggedFromTheList)
{
    start({"Family"});
    // Rows 2 and 3 are the two contacts outside "Family", so a drop raises its count from 2 to 4.
    const std::unique_ptr<QMimeData> data(
        model->mimeData({model->index(2, 0), model->index(3, 0)}));
    const QPoint onFamily = list().visualRect(row(1)).center();
    const QPoint onAll = list().visualRect(row(0)).center();

    // Entering is accepted even over "All Contacts", which takes no drops. Qt sends no move events
    // to a widget that refused the enter event, so the choice by row has to wait until the move.
    QDragEnterEvent enter(onAll, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list().viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent overAll(onAll, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list().viewport(), &overAll);
    EXPECT_FALSE(overAll.isAccepted());
    EXPECT_FALSE(groups().HighlightIndex().isValid());

    QDragMoveEvent over(onFamily, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list().viewport(), &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(groups().HighlightIndex(), row(1));
    // The drop target is also told to the view through the row's UserRole.
    EXPECT_TRUE(row(1).data(Qt::UserRole).toBool());

    QDropEvent drop(onFamily, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list().viewport(), &drop);
    // The drop has to clear the highlight, since no leave event follows it.
    EXPECT_FALSE(groups().HighlightIndex().isValid());
    EXPECT_EQ(memberCount(phoneGroup("Family")), 4);
    EXPECT_EQ(row(1).data().toString(), "Family 4");
}

TEST_F(Groups, ADeletedContactLeavesItsGroups)
{
    start({"Family"});
    CCaApi api(nullptr, device.serial());
    QSignalSpy finished(&api, &CCaApi::CommitFinished);
    const phone::CAOperationHandle operation = api.BeginOperation();
    // A copy of the first contact, which is still there to be asked about after the contact has
    // been deleted.
    const std::unique_ptr<CContactItem> member(GetContactFromIndex(model->index(0, 0)));
    ASSERT_TRUE(groups().IsContactInAnyGroup(member.get()));
    // The deletion is recorded under the operation and takes effect with Commit, whose end is
    // reported later by the signal.
    member->DeleteItem(operation, api.folderId());
    api.Commit(model.get(), true, true);
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    // The groups follow the deletion without being told separately: "Family" falls from two
    // members to one.
    EXPECT_FALSE(groups().IsContactInAnyGroup(member.get()));
    EXPECT_EQ(row(1).data().toString(), "Family 1");

    // Loading again shows that the phone dropped the membership as well.
    start();
    EXPECT_EQ(row(1).data().toString(), "Family 1");
}

TEST_F(Groups, OffersTheActionsOfTheCurrentRow)
{
    start({"Family"});
    const auto entries = [&](int number) {
        QStringList seen;
        // The menu blocks the slot that opens it, so the timer fires inside the menu's own event
        // loop, reads the entries and closes it. The lambda refers to seen, so it must have run
        // before entries returns.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    seen.append(action->text() + (action->isEnabled() ? "" : " (off)"));
            }
            menu->close();
        });
        pane->onCustomContextMenuRequested(list().visualRect(row(number)).center());
        support::processPendingEvents(); // the timer fires here when no menu was shown
        return seen;
    };
    list().setCurrentIndex(row(0));
    // A right click on a row that is not current opens no menu.
    EXPECT_TRUE(entries(1).isEmpty()) << "not the current row";
    EXPECT_EQ(entries(0), QStringList({"New &Group"}));

    pane->onContactsListClicked(row(1));
    list().setCurrentIndex(row(1));
    EXPECT_EQ(entries(1),
              QStringList({"New &Group", "&Send Message", "Send &Email", "Rename", "&Delete"}));

    // A group whose only member has no e-mail address, in a view that sends no messages.
    CContactItem ann;
    ann.SetFirstName("Ann");
    ann.SetGeneralMobile("+1555");
    // Save returns 0 on success and gives the contact the identifier that is needed for the group
    // below.
    ASSERT_EQ(ann.Save(device.serial()), 0u);
    CUid id = ann.uid();
    // The model has to learn of the new contact before a group can show it.
    model->UpdateContact(id);
    // Activating "Add new group" in row 2 puts the new group into that row and returns its number.
    // "Lonely" sorts after "Family", so it stays there when it is named.
    ASSERT_EQ(groups().ActivateRow(row(2)), 2);
    ASSERT_TRUE(groups().setData(row(2), "Lonely", Qt::EditRole));
    groups().AddToGroup(row(2), {id.toHexString()});
    // The last argument says whether the view can send messages. With false that entry is left
    // out, while the e-mail entry remains and is disabled for lack of an address.
    pane->SetGroupsMode(true, model.get(), false);
    pane->onContactsListClicked(row(2));
    list().setCurrentIndex(row(2));
    EXPECT_EQ(entries(2), QStringList({"New &Group", "Send &Email (off)", "Rename", "&Delete"}));
}

TEST_F(Groups, AsksBeforeTheDeleteKeyDeletesAGroup)
{
    start({"Family"});
    list().setFocus();
    int questions = 0;
    // Visits both fixed rows first. No answer is registered for them, because deleting there must
    // not ask anything.
    for (const int number : {0, 2, 1}) {
        if (number == 1) {
            support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
                ++questions;
                box.done(CCommonMessageBox::No);
            });
        }
        list().setCurrentIndex(row(number));
        pane->onDeleteContactGroup();
    }
    // One question for three attempts, and its answer No keeps the group on the phone.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(device.dump("groups").size(), 1);
    EXPECT_EQ(groups().rowCount(), 3);
}

TEST_F(Groups, DeletingTheShownGroupShowsAllContacts)
{
    start({"Family"});
    pane->onContactsListClicked(row(1));
    list().setCurrentIndex(row(1));
    ASSERT_EQ(model->rowCount(), 2);
    support::whenModal<CCommonMessageBox>(
        [](CCommonMessageBox& box) { box.done(CCommonMessageBox::Yes); });
    pane->onDeleteContactGroup();
    // No shown group means that the model lists all contacts.
    EXPECT_EQ(model->ShownGroup(), nullptr);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_TRUE(device.dump("groups").isEmpty());
    EXPECT_EQ(groups().rowCount(), 2);
}

TEST_F(Groups, ARefreshWhileAGroupIsShownShowsAllContactsAgain)
{
    start({"Family"});
    // A proxy keeps its own picture of the rows and changes it when the source signals. It would
    // stay at 2 if the model swapped its rows silently.
    CFilterModel proxy(nullptr);
    proxy.setSourceModel(model.get());
    pane->onContactsListClicked(row(1));
    ASSERT_EQ(proxy.rowCount(), 2);

    // The spy still holds the signals from start, so a new end is recognised by the count growing.
    const qsizetype before = ends->size();
    model->phoneSelected(device.serial());
    ASSERT_TRUE(waitUntil([&] { return ends->size() > before && !model->IsUpdating(); }));
    EXPECT_EQ(model->ShownGroup(), nullptr);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(proxy.rowCount(), 4) << "the views hear that the group's rows went";
}

TEST_F(Groups, LearnsHowManyGroupsThePhoneTakes)
{
    // "Family" already uses up the limit of one group.
    device.set({"limit", "groups", "1"});
    start({"Family"});
    QSignalSpy exceeded(&groups(), &CContactGroupsModel::ContactGroupNumberExceeded);
    // The limit is not known in advance: the first new row is allowed, and the phone's refusal of
    // "Work" teaches the model.
    ASSERT_EQ(groups().ActivateRow(row(2)), 2);
    // Neither box serves the events that wait before it shows.
    bool served = false;
    // Queues an event that sets the flag as soon as an event loop runs. If it is still false after
    // setData, no box ran a loop of its own in between.
    const auto post = [&] {
        served = false;
        QMetaObject::invokeMethod(
            &groups(), [&] { served = true; }, Qt::QueuedConnection);
    };
    post();
    EXPECT_FALSE(groups().setData(row(2), "Work", Qt::EditRole));
    EXPECT_FALSE(served);
    EXPECT_EQ(exceeded.size(), 1);
    // The pane says so in a box that leaves the rest of the program usable.
    const auto* told = pane->findChild<CCommonMessageBox*>();
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->isVisible());
    EXPECT_FALSE(told->isModal());
    EXPECT_EQ(groups().GetGroups(), QStringList({"Family"}));
    ASSERT_TRUE(groups().IsGroupLimitReached());

    QString warning;
    support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
        warning = box.windowTitle();
        box.done(CCommonMessageBox::Ok);
    });
    // With the limit known, activating the row warns at once and returns 0 instead of the number
    // of a new row.
    EXPECT_EQ(groups().ActivateRow(row(2)), 0);
    EXPECT_EQ(warning, "Contacts");
    EXPECT_EQ(groups().rowCount(), 3);
}

TEST_F(Groups, DetailsShowTheSelectedContact)
{
    // With the groups feature off, the pane is used here to show a single contact.
    device.set({"feature", "groups", "off"});
    start();
    pane->SetGroupsMode(false, nullptr, false);
    CContactItem contact;
    contact.SetFirstName("Ann");
    contact.SetLastName("Lee");
    // Too long to fit beside its caption, unlike the short home number.
    contact.SetGeneralMobile("+358 40 123 4567 890 123 456 789 012 345 678 901 234 567 890 123");
    contact.SetHomePhone("+1555");
    // Taller than the 96 pixels that the pane allows, so the picture has to be scaled down.
    QImage picture(100, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    contact.SetThumbnail(QPixmap::fromImage(picture));
    pane->ShowContact(&contact);

    const auto label = [&](const char* name) { return pane->findChild<QLabel*>(name); };
    EXPECT_EQ(label("mp_labelName")->text(), "Ann Lee");
    EXPECT_TRUE(label("mp_labelPhone")->isVisible());
    EXPECT_EQ(label("mp_labelPhone")->text(), "Phone: +1555");
    EXPECT_TRUE(label("mp_labelMobile_2")->isVisible()) << "a long number goes below its caption";
    EXPECT_FALSE(label("mp_labelEmail")->isVisible());
    EXPECT_FALSE(label("mp_labelPicture")->pixmap().isNull());
    EXPECT_LE(label("mp_labelPicture")->pixmap().height(), 96);
    support::screenshot(*pane, "rostik-pane-details");
}

TEST_F(Groups, APhoneWithoutGroupsStillShowsItsContacts)
{
    device.set({"feature", "groups", "off"});
    start();
    QStringList statuses;
    // The first argument of an end signal is its status. All are collected, since the order of the
    // ends is not fixed here.
    for (const QList<QVariant>& end : *ends)
        statuses.append(end[0].toString());
    EXPECT_TRUE(statuses.contains("ESARV_NOT_SUPPORTED_DEVICE"))
        << statuses.join(", ").toStdString();
    // The groups failed to load, but the contacts are still listed in full.
    EXPECT_EQ(model->rowCount(), 4);

    pane->SetGroupsMode(false, nullptr, false);
    // Without a selected contact, the name label serves to show the number of contacts.
    pane->ShowContactCount(model.get());
    const auto* name = pane->findChild<QLabel*>("mp_labelName");
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->text(), "4 contacts");
    EXPECT_FALSE(pane->GroupList()->isVisible());
    support::screenshot(*pane, "rostik-pane-count");
}

} // namespace
