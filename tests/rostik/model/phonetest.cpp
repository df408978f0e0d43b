/*
 * Exercises the code that talks to the phone: saving and deleting single contacts, the save
 * thread, batch commits through CCaApi, and the operation that reads contacts and groups. Results
 * are checked in two places, the codes and signals the code gives back and a dump of what the
 * phone holds. A shared base fixture selects the phone and keeps the content API open; one fixture
 * built on it adds a filled model for commits, the other an operation manager for reads.
 */
#include "corbane/async/asyncmanager.h"
#include "phone/contentconnection.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroup.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/model/phone/aoreadcontacts.h"
#include "rostik/model/phone/caapi.h"
#include "rostik/model/phone/savethread.h"
#include "samplephone.h"
#include "support/wait.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using rostiktest::entriesNamed;
using support::waitUntil;

constexpr std::uint32_t kCancelled = 0x80100020;

class PhoneContacts : public testing::Test
{
protected:
    PhoneContacts() { device.select(); }

    // Asks the phone on each call, so it shows the stored state and not what a model or contact
    // object believes.
    QJsonArray contacts() const { return device.dump("contacts"); }

    support::VirtualPhone device;
    // Declared after the device and so released before it; members of the derived fixtures go
    // earlier still.
    phone::ApiScope content{phone::Api::Content};
};

// The first save adds the contact and writes its new uid into the object; the second finds that
// uid and updates, so one entry remains with the new number. With an empty serial Save() returns
// an error code and Delete() false.
TEST_F(PhoneContacts, SaveAddsAContactOnceAndThenUpdatesIt)
{
    CContactItem contact;
    contact.SetFirstName("Ann");
    contact.SetGeneralMobile("+1555");
    ASSERT_EQ(contact.Save(device.serial()), 0u);
    ASSERT_TRUE(contact.HasUid());
    const QString uid = contact.uid().toHexString();

    contact.SetGeneralMobile("+1666");
    ASSERT_EQ(contact.Save(device.serial()), 0u);
    EXPECT_EQ(contact.uid().toHexString(), uid);
    ASSERT_EQ(contacts().size(), 1);
    EXPECT_TRUE(QJsonDocument(contacts()).toJson().contains("+1666"));

    EXPECT_EQ(contact.Save({}), 0x80100026u);
    EXPECT_FALSE(contact.Delete({}));
}

TEST_F(PhoneContacts, TheSaveThreadAddsAContactThatWasDeletedMeanwhile)
{
    CContactItem contact;
    contact.SetFirstName("Ann");
    ASSERT_EQ(contact.Save(device.serial()), 0u);
    const CUid first = contact.uid();
    // Deletes through a copy, so the original object keeps a uid that the phone no longer knows.
    // That is the state the thread has to cope with.
    ASSERT_TRUE(CContactItem(contact).Delete(device.serial()));
    ASSERT_EQ(contacts().size(), 0);

    CSaveThread thread;
    QSignalSpy finished(&thread, &CSaveThread::SaveFinished);
    // The thread works on this very object and writes the new uid into it, so the contact must
    // outlive the thread.
    thread.setup(device.serial(), &contact);
    thread.start();
    // The spy hears the signal on the thread, so it is read only once that has ended.
    ASSERT_TRUE(waitUntil([&] { return thread.isFinished(); }));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toUInt(), 0u);
    EXPECT_TRUE(contact.HasUid());
    EXPECT_FALSE(contact.HasSameUid(first));
    EXPECT_EQ(entriesNamed(contacts(), "Ann").size(), 1);
}

class Batch : public PhoneContacts
{
protected:
    // Waits for all three rows, as the tests count on them before and after a commit.
    Batch()
    {
        device.seed(3);
        model.phoneSelected(device.serial());
        EXPECT_TRUE(waitUntil([&] { return !model.IsUpdating() && model.rowCount() == 3; }));
    }

    /// Commits what `queue` put on the operation; the outcome of CommitFinished.
    QList<QVariant> commit(const std::function<void(phone::CAOperationHandle, CCaApi&)>& queue,
                           bool deleting)
    {
        CCaApi api(nullptr, device.serial());
        // Both spies are set up before the operation begins, so early progress is not lost.
        QSignalSpy finished(&api, &CCaApi::CommitFinished);
        QSignalSpy progress(&api, &CCaApi::progressStep);
        const phone::CAOperationHandle operation = api.BeginOperation();
        EXPECT_NE(operation, nullptr);
        queue(operation, api);
        api.Commit(&model, deleting, false);
        EXPECT_TRUE(waitUntil([&] { return finished.size() == 1; }));
        // Progress must end at 100 however the commit went; the failing and the cancelled one pass
        // through here too.
        EXPECT_EQ(progress.last()[0].toInt(), 100);
        // The tests read the first argument as the number of items done and the second as the
        // result code. When one of three deletions fails these are 2 and the code of that failure.
        return finished.value(0);
    }

    CContactsModel model{nullptr};
};

TEST_F(Batch, WritesLabelledContactsAndShowsThem)
{
    CContactItem ann;
    CContactItem ignored;
    const auto outcome = commit(
        [&](phone::CAOperationHandle operation, CCaApi& api) {
            // Labels and values are paired by position. The contact is queued on the operation and
            // reaches the phone only with the commit.
            EXPECT_EQ(ann.SetFromLabelledValues({"First name", "Mobile phone", "Home city"},
                                                {"Ann", "123", "Turku"}, operation, api.folderId()),
                      0u);
            // A number without a name is refused with an error and adds nothing to the operation,
            // which is why the outcome below counts one item.
            EXPECT_EQ(
                ignored.SetFromLabelledValues({"Mobile phone"}, {"1"}, operation, api.folderId()),
                0x80100026u);
        },
        false);
    EXPECT_EQ(outcome[0].toInt(), 1);
    EXPECT_EQ(outcome[1].toUInt(), 0u);
    EXPECT_EQ(ann.GetHomeAddress().city(), "Turku");
    EXPECT_TRUE(ann.GetGeneralAddress().isEmpty());
    // Three seeded contacts and the new one: the commit brings the model up to date without
    // another read.
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(entriesNamed(contacts(), "Ann").size(), 1);
}

TEST_F(Batch, DeletesContactsAndReportsTheOneThatFailed)
{
    // One deletion fails and the others still go through, so two are counted and one row stays.
    device.failItem(phone::ESARV_ITEM_NOT_FOUND, 2);
    // The objects belong to the caller. They are freed after the commit, since the queued
    // deletions are made from them.
    const QList<CContactItem*> all = GetAllContacts(&model);
    const auto outcome = commit(
        [&](phone::CAOperationHandle operation, CCaApi& api) {
            for (const CContactItem* contact : all)
                EXPECT_EQ(contact->DeleteItem(operation, api.folderId()), 0u);
        },
        true);
    qDeleteAll(all);
    EXPECT_EQ(outcome[0].toInt(), 2);
    EXPECT_EQ(outcome[1].toUInt(), std::uint32_t(phone::ESARV_ITEM_NOT_FOUND));
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(Batch, ACancelledCommitSaysSo)
{
    device.fault({"slow", "50"});
    const QList<CContactItem*> all = GetAllContacts(&model);
    const auto outcome = commit(
        [&](phone::CAOperationHandle operation, CCaApi& api) {
            for (const CContactItem* contact : all)
                contact->DeleteItem(operation, api.folderId());
            // Called while the operation is still being filled, before Commit(). The request must
            // be remembered, so that the commit ends with the cancelled code.
            api.Cancel();
        },
        true);
    qDeleteAll(all);
    EXPECT_EQ(outcome[1].toUInt(), kCancelled);
}

class Reading : public PhoneContacts
{
protected:
    /// The progress and the outcome of one read.
    struct Run
    {
        // Filled by the signal handlers in read(); each code list grows by one entry per signal,
        // so its size also shows whether the signal came at all. The shared lists stay valid after
        // the operation is gone.
        QList<int> progress;
        QList<quint32> contacts;
        QList<quint32> groups;
        SharedContactList contactList = makeSharedContactList();
        SharedGroupList groupList = makeSharedGroupList();
    };

    // Runs one operation to its end and returns what it signalled. Groups are read only if a group
    // list is set, and quiet suppresses progress but not the reading.
    Run read(bool quiet, bool withGroups)
    {
        Run run;
        auto* operation = new CAOReadContacts(&manager, 0, device.serial());
        operation->setContactList(run.contactList, quiet);
        if (withGroups)
            operation->setGroupList(run.groupList);
        QObject::connect(operation, &CAsyncOperation::progress,
                         [&](int, int percent) { run.progress.append(percent); });
        QObject::connect(operation, &CAOReadContacts::ContactsEnumerated,
                         [&](quint32 code) { run.contacts.append(code); });
        QObject::connect(operation, &CAOReadContacts::ContactGroupsEnumerated,
                         [&](quint32 code) { run.groups.append(code); });
        const int id = manager.addOperation(operation);
        manager.scheduleThreads();
        // The manager no longer knowing the id marks the end. Pending events are then processed,
        // because the handlers write into the local run and must not be called after it is
        // returned.
        EXPECT_TRUE(waitUntil([&] { return !manager.getOperation(id); }));
        support::processPendingEvents();
        return run;
    }

    CAsyncManager manager;
};

TEST_F(Reading, ReportsProgressForContactsAndGroups)
{
    device.seed(10);
    rostiktest::addGroups(device, {"Family", "Work"}, 2);

    const Run both = read(false, true);
    // With groups, the contacts share the first 90 percent: ten contacts make steps of 9, from 9
    // to 81, with no report for the last. The two groups share the remaining 10 and give 95 and
    // 100.
    EXPECT_EQ(both.progress, QList<int>({9, 18, 27, 36, 45, 54, 63, 72, 81, 95, 100}));
    EXPECT_EQ(both.contacts, QList<quint32>({0}));
    EXPECT_EQ(both.groups, QList<quint32>({0}));
    // The phone's two groups stand between two fixed entries, so a group from the phone starts at
    // index 1.
    ASSERT_EQ(both.groupList->size(), 4);
    EXPECT_EQ(both.groupList->at(0)->GetName(), "All Contacts");
    EXPECT_EQ(both.groupList->at(1)->GetName(), "Family");
    EXPECT_EQ(both.groupList->at(1)->GetMemberCount(), 2);
    EXPECT_EQ(both.groupList->at(3)->GetName(), "Add new group");

    // Without groups the contacts have the whole range, so the steps are 10 wide. They stop at 90,
    // as the last contact again reports nothing.
    EXPECT_EQ(read(false, false).progress, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90}));
    const Run quiet = read(true, false);
    EXPECT_TRUE(quiet.progress.isEmpty());
    EXPECT_EQ(quiet.contactList->size(), 10);
}

TEST_F(Reading, StopsAtAFailureAndSkipsTheGroups)
{
    device.seed(8);
    // The sixth read fails, so the five contacts before it stay in the list. The code is reported
    // once, and the group signal does not come at all, although groups were asked for.
    device.failCall("CAReadItem", phone::ESARV_CONNECTION_LOST, 6);
    const Run run = read(false, true);
    EXPECT_EQ(run.contactList->size(), 5);
    EXPECT_EQ(run.contacts, QList<quint32>({std::uint32_t(phone::ESARV_CONNECTION_LOST)}));
    EXPECT_TRUE(run.groups.isEmpty());
}

// With no contacts there are no steps to report, but the end is still signalled once with 0, so a
// caller waiting for it is not left hanging.
TEST_F(Reading, AnEmptyPhoneIsNoFailure)
{
    const Run run = read(false, false);
    EXPECT_TRUE(run.progress.isEmpty());
    EXPECT_EQ(run.contacts, QList<quint32>({0}));
}

} // namespace
