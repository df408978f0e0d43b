// A contact's number between the virtual phone's SyncML client and the PC's card files, in whole
// tasks of Synch.Control: the phone gives a number as TEL;TYPE=CELL, the PC's file of a contact
// that the PC made says TEL;CELL, and the two are one field, with property maps that name them
// or without. Changed on both sides, the number ends on both sides as the side that the conflict
// setting names has it, and the log records the conflict, or, where the setting lets neither win,
// each side keeps its own and a warning names both; changed on one side after a task that began
// afresh, the new number replaces the old one on the other side. The phone is read by its own dump,
// the PC's files by python3-vobject, and a task after each case changes nothing.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/wholerun/pcfolders.h"

#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/phone/phoneedits.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchu.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace {

constexpr std::int16_t kSyncML12 = 0x12;

/// Prints, as JSON, {"given family": "number,number"} for the cards of a folder's files, as
/// python3-vobject reads them.
const QString kReadNumbers = uR"(
import json, os, sys, vobject
cards = {}
for name in os.listdir(sys.argv[1]):
    card = vobject.readOne(open(os.path.join(sys.argv[1], name), encoding='utf-8').read())
    numbers = sorted(tel.value for tel in card.contents.get('tel', []))
    cards[(card.n.value.given + ' ' + card.n.value.family).strip()] = ','.join(numbers)
print(json.dumps(cards))
)"_qs;

enum class Origin { kPhone, kPc };

const QString kPhonesContact = u"Given Phone"_qs;
const QString kPcsContact = u"Given Pc"_qs;
const QString kPhonesNumber = u"+358401100"_qs;
const QString kPcsNumber = u"+358402100"_qs;
const QString kNumberOnThePhone = u"+358403100"_qs;
const QString kNumberOnThePc = u"+358404100"_qs;

QString contactOf(Origin origin)
{
    return origin == Origin::kPhone ? kPhonesContact : kPcsContact;
}

/// The phone's contact and the PC's, each with one mobile number, on the two sides of a
/// partnership over card files; the tasks run in this process, so that their log is at hand.
class NumberForms : public smlservertest::PcFoldersTest
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set({u"syncml"_qs, u"version"_qs, u"1.2"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, u"wbxml"_qs});
        m_phone.select();
        setUpPcFolders(1000, u"./Contacts"_qs, u"./Calendar"_qs);
        if (HasFatalFailure())
            return;
        m_phone.importData(u"vcf"_qs, u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Given\r\n"
                                      "TEL;CELL:%1\r\nEND:VCARD\r\n"_qs.arg(kPhonesNumber)
                                          .toUtf8());
        support::writeFile(m_pcContacts + u"/pc.vcf"_qs,
                           u"BEGIN:VCARD\r\nVERSION:2.1\r\nUID:pc\r\nN:Pc;Given\r\n"
                           "TEL;CELL:%1\r\nEND:VCARD\r\n"_qs.arg(kPcsNumber)
                               .toUtf8());
    }

    /// One task to its end, successful.
    void runTask()
    {
        m_sink->log.clear();
        smlservertest::AgentTransport transport(m_phone.wideSerial(), kSyncML12, true);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, m_sink.get());
        EXPECT_FALSE(task.closedDown.empty());
        EXPECT_TRUE(
            std::ranges::all_of(task.inOrder, [](std::int64_t result) { return result == 0; }))
            << "results " << ::testing::PrintToString(task.inOrder);
    }

    /// Both sides' mobile numbers mapped onto one common property, as the maps of a partnership
    /// whose contact rules its user set name them.
    void mapTheNumbers()
    {
        const platform::ComponentPtr<ISynchU> synch = createSynch();
        ASSERT_EQ(synch->Init(m_profile, 0), 0);
        syncmodel::CMapSetup maps;
        maps.ResetDataType(syncmodel::kContacts);
        const int both = syncmodel::CMapSetup::kMapIn | syncmodel::CMapSetup::kMapOut;
        for (const int side : {0, 1})
            maps.AddMapEntry(side, syncmodel::kContacts, u"TEL"_qs, u"CELL"_qs, u"TEL;CELL;"_qs,
                             both);
        ASSERT_GE(maps.Save(synch->ReadSetup(std::int16_t(SetupStream::Mapping))), 0);
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
    }

    /// The first task: each side gains the other's contact.
    void runTheFirstTask()
    {
        runTask();
        expectOnBothSides(kPhonesContact, kPhonesNumber);
        expectOnBothSides(kPcsContact, kPcsNumber);
    }

    /// Both anchors forgotten: the next task compares every contact of both sides.
    void loseTheAnchors() const
    {
        ASSERT_TRUE(smlservertest::forgetClientAnchors(m_profile, {0, 1}));
    }

    /// The phone's user gives the contact a new number in the phone's contacts program.
    void changeOnThePhone(const QString& name, const QString& number) const
    {
        support::editAsThePhone(m_phone.serial(), [&](virtualphone::ItemStore& store,
                                                      virtualphone::Editor& editor) {
            for (virtualphone::Item& item : store.all(virtualphone::Kind::Contact)) {
                auto& contact = std::get<virtualphone::Contact>(item.content);
                if (contact.displayName().trimmed() != name)
                    continue;
                for (virtualphone::Field& field : contact.fields) {
                    if (field.text().startsWith(u'+'))
                        field.value = number;
                }
                return bool(editor.replace(item.place.number, item.content, item.place.folderId));
            }
            ADD_FAILURE() << "no contact " << name.toStdString() << " on the phone";
            return false;
        });
    }

    /// The PC's user gives the card's TEL line a new number, the line keeping its parameters.
    void changeOnThePc(const QString& name, const QString& number) const
    {
        const QString path = pcFileOf(name);
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        QStringList lines = QString::fromUtf8(support::readFile(path)).split(u"\r\n"_qs);
        for (QString& line : lines) {
            if (line.startsWith(u"TEL;"_qs) || line.startsWith(u"TEL:"_qs))
                line = line.section(u':', 0, 0) + u':' + number;
        }
        support::writeFile(path, lines.join(u"\r\n"_qs).toUtf8());
    }

    /// The file of the card whose N gives "given family".
    QString pcFileOf(const QString& name) const
    {
        for (const QString& file : QDir(m_pcContacts).entryList(QDir::Files)) {
            const QString path = m_pcContacts + u'/' + file;
            for (const QString& line :
                 QString::fromUtf8(support::readFile(path)).split(u"\r\n"_qs)) {
                const QStringList parts = line.section(u':', 1).split(u';');
                if (line.startsWith(u"N:"_qs)
                    && (parts.value(1) + u' ' + parts.value(0)).trimmed() == name)
                    return path;
            }
        }
        return {};
    }

    /// The contact's numbers on the phone, as its dump shows them, sorted.
    std::string phoneNumbers(const QString& name) const
    {
        QStringList numbers;
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
            if (contact[u"name"].toString().trimmed() != name)
                continue;
            for (const QJsonValue field : contact[u"fields"].toArray()) {
                if (field[u"value"].toString().startsWith(u'+'))
                    numbers << field[u"value"].toString();
            }
        }
        numbers.sort();
        return numbers.join(u',').toStdString();
    }

    /// The card's numbers in the PC's files, as python3-vobject reads them, sorted.
    std::string pcNumbers(const QString& name) const
    {
        const support::Finished read = support::runPython(kReadNumbers, {m_pcContacts});
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        return QJsonDocument::fromJson(read.output)[name].toString().toStdString();
    }

    void expectOnBothSides(const QString& name, const QString& number) const
    {
        EXPECT_EQ(phoneNumbers(name), number.toStdString()) << "the phone";
        EXPECT_EQ(pcNumbers(name), number.toStdString()) << "the PC";
    }

    /// The last task's log records of that type.
    std::vector<support::LogRecord> recordsOf(std::int16_t type) const
    {
        std::vector<support::LogRecord> found;
        std::ranges::copy_if(
            m_sink->log, std::back_inserter(found),
            [type](const support::LogRecord& record) { return record.type == type; });
        return found;
    }

    std::vector<support::LogRecord> conflicts() const { return recordsOf(kLogCon); }

    /// A task after the others finds nothing to carry: neither side changes.
    void expectAnUnchangedTaskToChangeNothing()
    {
        const QJsonArray phoneBefore = m_phone.dump(u"contacts"_qs);
        std::map<QString, QByteArray> pcBefore;
        for (const QString& file : QDir(m_pcContacts).entryList(QDir::Files))
            pcBefore[file] = support::readFile(m_pcContacts + u'/' + file);
        runTask();
        EXPECT_EQ(m_phone.dump(u"contacts"_qs), phoneBefore);
        std::map<QString, QByteArray> pcAfter;
        for (const QString& file : QDir(m_pcContacts).entryList(QDir::Files))
            pcAfter[file] = support::readFile(m_pcContacts + u'/' + file);
        EXPECT_EQ(pcAfter, pcBefore);
        EXPECT_TRUE(conflicts().empty());
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    platform::ComponentPtr<support::RecordingSink> m_sink{new support::RecordingSink};
};

/// A contact that one side made, whose number both sides change, and the conflict setting: 0 the
/// phone wins, 1 the PC, 2 neither.
struct ChangedOnBothSides
{
    const char* name;
    Origin origin;
    std::uint16_t mode;
    /// The partnership's property maps name both sides' mobile numbers.
    bool mapped = false;
};

constexpr std::uint16_t kNeitherWins = 2;

const ChangedOnBothSides kChangedOnBothSides[] = {
    {"PhonesWhereThePhoneWins", Origin::kPhone, 0},
    {"PhonesWhereThePcWins", Origin::kPhone, 1},
    {"PhonesWhereNeitherWins", Origin::kPhone, kNeitherWins},
    {"PcsWhereThePhoneWins", Origin::kPc, 0},
    {"PcsWhereThePcWins", Origin::kPc, 1},
    {"PcsWhereNeitherWins", Origin::kPc, kNeitherWins},
    {"MappedPcsWhereThePhoneWins", Origin::kPc, 0, true},
    {"MappedPcsWhereThePcWins", Origin::kPc, 1, true},
    {"MappedPcsWhereNeitherWins", Origin::kPc, kNeitherWins, true},
};

class NumberChangedOnBothSides : public NumberForms,
                                 public ::testing::WithParamInterface<ChangedOnBothSides>
{
};

/// The side whose user changes the number of the PC's contact after a task that began afresh.
struct ChangedAfterARunAfresh
{
    const char* name;
    Origin changer;
};

const ChangedAfterARunAfresh kChangedAfterARunAfresh[] = {
    {"OnThePhone", Origin::kPhone},
    {"OnThePc", Origin::kPc},
};

class NumberChangedAfterARunAfresh : public NumberForms,
                                     public ::testing::WithParamInterface<ChangedAfterARunAfresh>
{
};

} // namespace

TEST_P(NumberChangedOnBothSides, EndsOnBothSidesAsTheSideThatTheConflictSettingNamesHasIt)
{
    const auto [name, origin, mode, mapped] = GetParam();
    writeProfile([&](syncmodel::CSynchSetup& setup) { setup.SetAllDataConflictModes(mode); });
    if (mapped)
        mapTheNumbers();
    runTheFirstTask();
    const QString contact = contactOf(origin);
    changeOnThePhone(contact, kNumberOnThePhone);
    changeOnThePc(contact, kNumberOnThePc);
    runTask();

    const Origin other = origin == Origin::kPhone ? Origin::kPc : Origin::kPhone;
    expectOnBothSides(contactOf(other), origin == Origin::kPhone ? kPcsNumber : kPhonesNumber);
    if (mode == kNeitherWins) {
        EXPECT_EQ(phoneNumbers(contact), kNumberOnThePhone.toStdString());
        EXPECT_EQ(pcNumbers(contact), kNumberOnThePc.toStdString());
        EXPECT_TRUE(conflicts().empty());
        const std::vector<support::LogRecord> warnings = recordsOf(kLogWrnUpd);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].text2.contains(kNumberOnThePhone)
                    && warnings[0].text2.contains(kNumberOnThePc))
            << warnings[0].text2.toStdString();
    } else {
        const QString winning = mode == 0 ? kNumberOnThePhone : kNumberOnThePc;
        expectOnBothSides(contact, winning);
        const std::vector<support::LogRecord> records = conflicts();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].numbers[2], mode);
        EXPECT_TRUE(records[0].text.contains(winning)) << records[0].text.toStdString();
    }
    expectAnUnchangedTaskToChangeNothing();
}

INSTANTIATE_TEST_SUITE_P(Contacts, NumberChangedOnBothSides,
                         ::testing::ValuesIn(kChangedOnBothSides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(NumberChangedAfterARunAfresh, ReplacesTheOldNumberOnTheOtherSide)
{
    // In the task afresh the phone gives the PC's contact as TEL;TYPE=CELL, where the PC's file
    // says TEL;CELL.
    const auto [name, changer] = GetParam();
    runTheFirstTask();
    loseTheAnchors();
    runTask();
    expectOnBothSides(kPhonesContact, kPhonesNumber);
    expectOnBothSides(kPcsContact, kPcsNumber);
    if (changer == Origin::kPhone)
        changeOnThePhone(kPcsContact, kNumberOnThePhone);
    else
        changeOnThePc(kPcsContact, kNumberOnThePc);
    runTask();

    expectOnBothSides(kPcsContact, changer == Origin::kPhone ? kNumberOnThePhone : kNumberOnThePc);
    EXPECT_TRUE(conflicts().empty());
    expectAnUnchangedTaskToChangeNothing();
}

INSTANTIATE_TEST_SUITE_P(Contacts, NumberChangedAfterARunAfresh,
                         ::testing::ValuesIn(kChangedAfterARunAfresh),
                         [](const auto& info) { return std::string(info.param.name); });
