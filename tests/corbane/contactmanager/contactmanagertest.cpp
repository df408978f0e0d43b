#include "corbane/contacts/contactmanager.h"
#include "corbane/recipients/contactslist.h"
#include "corbane/recipients/recipientsfield.h"
#include "corbane/recipients/res.h"
#include "phone/contentconnection.h"
#include "phone/versitconverter.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/wait.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using support::waitUntil;

constexpr int kEverything = CContactManager::ReadEverythingInBackground;

class ContactManager : public testing::Test
{
protected:
    ContactManager()
    {
        manager->SetPhoneImei(device.serial());
        QObject::connect(manager.get(), &CContactManager::ContactsEvent,
                         [this](int event) { events.append(event); });
    }

    void addContacts(int count) const
    {
        QString cards;
        for (int index = 0; index < count; ++index) {
            cards += QString("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Last%1;First\r\n"
                             "TEL;CELL:+35840%2\r\nEND:VCARD\r\n")
                         .arg(index)
                         .arg(1000000 + index);
        }
        device.importData("vcf", cards.toUtf8());
    }

    /// Each group gets the phone's first two contacts.
    void addGroups(const QStringList& names) const
    {
        const auto contacts =
            phone::ContentConnection::open(device.serial(), phone::Target::Contacts);
        const auto listed = contacts->list();
        std::vector<phone::GroupMemberRecord> members;
        for (const phone::CA_ITEM_ID& id : listed->ids().first(2))
            members.push_back({.uidLength = id.uidLength, .uid = id.uid});

        const auto groups = phone::ContentConnection::open(device.serial(), phone::Target::Groups);
        const auto operation = groups->begin();
        for (const QString& name : names) {
            operation->write({}, phone::CA_DATA_CONTACT_GROUP{.name = phone::wide(name),
                                                              .memberCount = 2,
                                                              .members = members.data()});
        }
        ASSERT_EQ(operation->commit().firstFailure(), 0);
    }

    /// Changes the phone's contact at this place of its list as another program would: replaced
    /// by the card, or deleted without one.
    void changeOnPhone(int position, const QByteArray& card = {}) const
    {
        const auto contacts =
            phone::ContentConnection::open(device.serial(), phone::Target::Contacts);
        const auto listed = contacts->list();
        const phone::CA_ITEM_ID& id = listed->ids()[position];
        const auto operation = contacts->begin();
        if (card.isEmpty()) {
            ASSERT_EQ(operation->remove(id), phone::SARV_OK);
        } else {
            const phone::VersitConverter converter;
            const auto record = converter.fromText<phone::CA_DATA_CONTACT>(card);
            ASSERT_TRUE(record);
            ASSERT_EQ(operation->write(id, **record), phone::SARV_OK);
        }
        ASSERT_EQ(operation->commit().firstFailure(), 0);
    }

    /// Returns once the read has begun to take contacts from the phone.
    void startSlowRead()
    {
        addContacts(300);
        device.fault({"slow", "200", "--function", "CAReadItem"});
        ASSERT_TRUE(manager->Read(kEverything));
        ASSERT_TRUE(waitUntil([&] { return device.openHandleCount() > 0; }));
    }

    support::VirtualPhone device;
    QList<int> events;
    std::unique_ptr<CContactManager> manager = std::make_unique<CContactManager>();
};

TEST_F(ContactManager, ReadsContactsAndLinkedGroupsInTheBackground)
{
    addContacts(300);
    addGroups({"beta", "Alpha", "gamma"});
    EXPECT_FALSE(manager->Read(CContactManager::ReadInBackground));
    ASSERT_TRUE(manager->Read(kEverything));
    EXPECT_EQ(manager->GetContactCount(), 0);
    ASSERT_TRUE(waitUntil([&] { return manager->IsContactsLoaded(); }));

    EXPECT_EQ(events, QList<int>({0, 1}));
    ASSERT_EQ(manager->GetContactCount(), 300);
    EXPECT_EQ(manager->GetContactAt(0)->GetId(), 1000);
    QStringList groups;
    for (int index = 0; index < manager->GetContactGroupCount(); ++index) {
        groups.append(manager->GetContactGroupAt(index)->GetGroupName());
        EXPECT_EQ(manager->GetContactGroupAt(index)->GetContacts().size(), 2);
    }
    EXPECT_EQ(groups, QStringList({"Alpha", "beta", "gamma"}));

    QByteArray cards;
    for (int index = 0; index < 300; ++index) {
        QByteArray card;
        ASSERT_TRUE(manager->GetContactAt(index)->GetVCard(card));
        cards += card;
    }
    const auto parsed = support::runPython(
        "import sys, vobject\n"
        "cards = vobject.readComponents(open(sys.argv[1]).read(), allowQP=True)\n"
        "print(len({card.n.value.family for card in cards}))",
        {support::writeFile("all.vcf", cards)});
    EXPECT_EQ(parsed.output.trimmed(), "300") << parsed.errors.constData();
}

TEST_F(ContactManager, SkipsAnUnreadableEntryAndNumbersOnInTheNextRead)
{
    addContacts(5);
    device.failCall("CAReadItem", phone::ESARV_BAD_ARGUMENT, 2);
    ASSERT_TRUE(manager->Read(CContactManager::ReadContacts));
    EXPECT_EQ(manager->GetContactCount(), 4);

    ASSERT_TRUE(manager->Read(CContactManager::ReadContacts));
    EXPECT_EQ(manager->GetContactCount(), 5);
    EXPECT_EQ(manager->GetContactAt(0)->GetId(), 1004);
    EXPECT_EQ(events, QList<int>({0, 1, 0, 1}));
}

TEST_F(ContactManager, AsksThePhoneForANumberOnceAndClosesTheConnectionLater)
{
    addContacts(3);
    const QString national = "0401000002";
    const CContact* contact = manager->FindContact(national);
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->GetLastName(), "Last2");
    EXPECT_EQ(manager->FindContact(national), contact) << "a search makes a new one";
    EXPECT_EQ(device.openHandleCount(), 1);

    ASSERT_TRUE(waitUntil([&] { return manager->FindContact(national) != contact; }));
    EXPECT_TRUE(waitUntil([&] { return device.openHandleCount() == 0; }));
    EXPECT_EQ(contact->GetLastName(), "Last2");
}

TEST_F(ContactManager, F5InTheRecipientDialogReadsThePhoneAgainAndDropsTheChoice)
{
    addContacts(2);
    ASSERT_TRUE(manager->Read(CContactManager::ReadContacts));
    QVector<CContact*> chosen = {manager->GetContactAt(1)};
    addGroups({"Team"});

    support::whenModal([](QDialog& dialog) {
        const QAbstractItemModel* rows = dialog.findChild<CContactsList*>()->model();
        const auto* field = dialog.findChild<CRecipientsField*>();
        EXPECT_EQ(rows->rowCount(), 2);
        EXPECT_FALSE(field->document()->isEmpty());

        QTest::keyClick(&dialog, Qt::Key_F5);
        EXPECT_TRUE(waitUntil([&] { return rows->rowCount() == 3; }));
        EXPECT_TRUE(field->document()->isEmpty());
        dialog.accept();
    });
    EXPECT_TRUE(CRES::SelectContacts(nullptr, "Title", manager.get(), chosen));
    EXPECT_TRUE(chosen.isEmpty());
    // The manager watches the phone's contacts until it goes.
    EXPECT_EQ(device.openHandleCount(), 1);
    manager.reset();
    EXPECT_EQ(device.openHandleCount(), 0);
}

TEST_F(ContactManager, TheRecipientDialogKeepsItsChoiceWhileTheContactsChangeOnThePhone)
{
    addContacts(3);
    ASSERT_TRUE(manager->Read(CContactManager::ReadContacts));
    const auto readAgain = [&] {
        const qsizetype before = events.size();
        return waitUntil([&] { return events.size() == before + 2; });
    };

    // A failed assertion leaves it, and the dialog closes all the same.
    const auto work = [&](QDialog& dialog) {
        auto* list = dialog.findChild<CContactsList*>();
        const auto* field = dialog.findChild<CRecipientsField*>();
        const auto chosen = [&] { return field->toPlainText().remove(u'\u200D').trimmed(); };
        const auto rowOf = [&](const QString& name) {
            const QModelIndexList found = list->model()->match(
                list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
            return found.value(0);
        };
        for (const QString name : {"First Last0", "First Last2"}) {
            const QPoint point = list->visualRect(rowOf(name)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        }
        ASSERT_EQ(chosen(), "555; First Last0; First Last2;");

        changeOnPhone(1, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Renamed;Middle\r\n"
                         "TEL;CELL:+358401000001\r\nEND:VCARD\r\n");
        ASSERT_TRUE(readAgain());
        EXPECT_EQ(list->currentIndex(), rowOf("First Last2"));
        EXPECT_TRUE(rowOf("Middle Renamed").isValid());
        EXPECT_EQ(chosen(), "555; First Last0; First Last2;");
        EXPECT_FALSE(rowOf("First Last0").flags().testFlag(Qt::ItemIsEnabled));
        EXPECT_FALSE(rowOf("First Last2").flags().testFlag(Qt::ItemIsEnabled));
        EXPECT_TRUE(rowOf("Middle Renamed").flags().testFlag(Qt::ItemIsEnabled));

        changeOnPhone(0);
        ASSERT_TRUE(readAgain());
        EXPECT_FALSE(rowOf("First Last0").isValid());
        EXPECT_EQ(chosen(), "555; First Last2;");
        EXPECT_EQ(list->currentIndex(), rowOf("First Last2"));
    };
    support::whenModal([&](QDialog& dialog) {
        work(dialog);
        dialog.accept();
    });
    // A number without a contact stays as it is.
    QVector<QPair<CContact*, QString>> recipients = {{nullptr, "555"}};
    EXPECT_TRUE(
        CRES::SelectRecipients(nullptr, "Title", manager.get(), ERecipientNumbers, recipients));
    const QString kept = "+358401000002";
    EXPECT_EQ(recipients, (QVector<QPair<CContact*, QString>>{{nullptr, "555"},
                                                              {manager->FindContact(kept), kept}}));
    EXPECT_TRUE(recipients.value(1).first);
}

TEST_F(ContactManager, KeepsTheLoadedContactsUntilTheNextReadHasThemAll)
{
    addContacts(20);
    ASSERT_TRUE(manager->Read(CContactManager::ReadContacts));
    const CContact* before = manager->GetContactAt(3);
    const QString name = before->GetName();
    // As a message does: it holds a contact, and takes the new one when the read has finished.
    const CContact* held = before;
    QList<int> countsSeen;
    QObject::connect(manager.get(), &CContactManager::ContactsEvent, [&](int event) {
        // The old contacts are still there while their holders let go of them.
        EXPECT_EQ(held->GetName(), name);
        if (event == CContactManager::ReadFinished)
            held = manager->FindContact(QString("+358401000003"));
        countsSeen.append(event);
        countsSeen.append(manager->GetContactCount());
    });

    device.fault({"slow", "50", "--function", "CAReadItem"});
    ASSERT_TRUE(manager->Read(kEverything));
    // Asked again while it runs, as each editor that opens does: one more read follows.
    ASSERT_TRUE(manager->Read(kEverything));
    ASSERT_TRUE(manager->Read(CContactManager::ReadContacts));
    ASSERT_TRUE(waitUntil([&] { return device.openHandleCount() > 0; }));
    EXPECT_TRUE(manager->IsReading());
    EXPECT_EQ(manager->GetContactCount(), 20);
    EXPECT_EQ(manager->FindMatchingContacts("First").size(), 20);
    EXPECT_EQ(manager->FindContact("+358401000003"), before);

    ASSERT_TRUE(waitUntil([&] { return countsSeen.size() == 8; }, std::chrono::seconds(30)));
    EXPECT_EQ(countsSeen, QList<int>({0, 20, 1, 20, 0, 20, 1, 20}));
    EXPECT_FALSE(manager->IsReading());
    EXPECT_EQ(manager->GetContactAt(0)->GetId(), 1040);
    EXPECT_EQ(manager->FindContact("+358401000003")->GetName(), name);
}

TEST_F(ContactManager, CanBeDeletedInMidRead)
{
    startSlowRead();
    manager.reset();
    EXPECT_EQ(events, QList<int>{});
    EXPECT_TRUE(waitUntil([&] { return device.openHandleCount() == 0; }));
}

// Part of the contacts is no list of them: nothing is announced, and the next read takes them all.
TEST_F(ContactManager, EndsAReadThatThePhoneBreaksOffWithoutTakingItsContacts)
{
    startSlowRead();
    device.unplug();
    ASSERT_TRUE(waitUntil([&] { return !manager->IsReading(); }));
    EXPECT_FALSE(manager->IsContactsLoaded());
    EXPECT_EQ(manager->GetContactCount(), 0);
    EXPECT_EQ(events, QList<int>{});
    EXPECT_EQ(device.openHandleCount(), 0);

    device.clearFaults();
    device.plug();
    ASSERT_TRUE(manager->Read(kEverything));
    ASSERT_TRUE(waitUntil([&] { return manager->IsContactsLoaded(); }));
    EXPECT_EQ(manager->GetContactCount(), 300);
    EXPECT_EQ(events, QList<int>({CContactManager::ReadStarted, CContactManager::ReadFinished}));
}

TEST_F(ContactManager, LeavesAHangingReadBehindWhichEndsCleanly)
{
    addContacts(3);
    device.fault({"hang", "--function", "CAReadItem"});
    ASSERT_TRUE(manager->Read(kEverything));
    ASSERT_TRUE(waitUntil([&] { return device.openHandleCount() == 2; }));
    manager.reset();

    device.clearFaults();
    EXPECT_TRUE(waitUntil([&] { return device.openHandleCount() == 0; }));
}

} // namespace
