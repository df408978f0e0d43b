// The contact maps that each PC application writes: which phone property a PC property meets,
// by the phone's protocol and options and the application's version.

#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/results.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/property.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quenlo2;
using syncmodel::CMapSetup;

namespace {

// Fills a setup's contact maps with AddContactPropertyRules and checks which properties of phone
// and PC meet. Each side, numbered here, has an in-entry that says which common value a property
// is read into and an out-entry that says which property a common value is written as. A common
// value carries its occurrence at the end, as in "ADR;[2]", and both sides meet when they name the
// same one. The helpers follow this path in either direction, and the tests run them over tables
// of applications, versions, protocols and phone options.
constexpr int kPhone = 0;
constexpr int kPc = 1;

// Gives the spelling used in the tables, name and parameters joined by a semicolon. Without
// parameters the semicolon is left off, so a plain number compares equal to "TEL" and not to
// "TEL;".
QString textOf(const syncmodel::CvProperty& property)
{
    if (property.GetParameters().isEmpty())
        return property.GetName();
    return property.GetName() + u';' + property.GetParameters();
}

/// The common property with its occurrence number through which the side reads or writes the
/// property; empty when it has none.
QString targetOf(const syncmodel::CMapEntry* entry, const QString& property)
{
    // A side without an entry for the data type is treated like one that lacks the property, so
    // callers need no check of their own.
    if (!entry)
        return {};
    const syncmodel::CvData& data = *entry->GetData();
    // The first property with this spelling decides. Its value is not contact data but the name of
    // the common value it is tied to.
    for (int i = 0; i < data.GetCount(); ++i) {
        if (textOf(*data.GetAt(i)) == property)
            return data.GetAt(i)->GetValue();
    }
    return {};
}

/// The property of the other side's out-entry with that target.
QString propertyOf(const syncmodel::CMapEntry* entry, const QString& target)
{
    // An empty target means that the step before found nothing. Stopping here passes that result
    // on instead of matching a property whose own target is empty.
    if (!entry || target.isEmpty())
        return {};
    const syncmodel::CvData& data = *entry->GetData();
    for (int i = 0; i < data.GetCount(); ++i) {
        if (data.GetAt(i)->GetValue() == target)
            return textOf(*data.GetAt(i));
    }
    return {};
}

/// The PC property that the same common value is written as that the phone is given as this
/// property; empty when the phone is never given the property.
QString pcPropertyFor(const CMapSetup& maps, const QString& phoneProperty)
{
    // Both lookups use out-entries: the common value that the phone's property is written from is
    // looked up among those that the PC writes. If the phone's out-entry lacks the property, the
    // target is empty and so is the answer.
    const QString target =
        targetOf(maps.GetMapEntriesOut(kPhone, syncmodel::kContacts), phoneProperty);
    return propertyOf(maps.GetMapEntriesOut(kPc, syncmodel::kContacts), target);
}

/// The phone property of the common value that the PC's property is read into.
QString phonePropertyFor(const CMapSetup& maps, const QString& pcProperty)
{
    // Starts from the PC's in-entry, since this is the way from the PC to the phone. With Vista
    // and the phone engine "ADR;HOME" is read into "ADR;[2]", which the phone is given as "ADR;2".
    const QString target = targetOf(maps.GetMapEntriesIn(kPc, syncmodel::kContacts), pcProperty);
    return propertyOf(maps.GetMapEntriesOut(kPhone, syncmodel::kContacts), target);
}

// The four inputs that the rules depend on. The protocol and the options belong to the phone; the
// application and its version belong to the PC.
struct Partnership
{
    std::uint16_t pim;
    int version;
    std::uint16_t protocol;
    std::uint32_t options;
};

// Stores application, protocol and options in a new collection. The version is not stored: each
// test passes it to AddContactPropertyRules together with the application, so the two calls must
// be given the same partnership.
std::unique_ptr<CSetupCollection> setupsFor(const Partnership& partnership)
{
    auto setups = std::make_unique<CSetupCollection>(u"IMEI:351234567890123"_qs);
    setups->SetPimApplication(partnership.pim).SetDeviceProtocol(partnership.protocol);
    setups->m_dwDeviceOptions = partnership.options;
    return setups;
}

/// The targets of the entry's properties, each common property with its occurrence.
QStringList targetsOf(const syncmodel::CMapEntry* entry)
{
    // Unlike targetOf this expects an entry to exist, so the rules must have been written for the
    // side and direction asked for.
    QStringList targets;
    const syncmodel::CvData& data = *entry->GetData();
    for (int i = 0; i < data.GetCount(); ++i)
        targets << data.GetAt(i)->GetValue();
    return targets;
}

constexpr Partnership kVistaPhoneEngine{kPimVista, 0, kProtocolPhoneEngine, 0};
constexpr Partnership kOutlookPlain{kPimOutlook, 12, kProtocolSyncML, 0};
// Differs from kOutlookPlain in the option alone, which is enough to change the map: the PC's
// "TEL;CAR" meets "TEL;CELL;2" on a plain phone and "TEL;CAR" on a typed one.
constexpr Partnership kOutlookTyped{kPimOutlook, 12, kProtocolSyncML, kTypedContactsOption};

} // namespace

TEST(ContactRules, BothSidesWriteACommonValueAsTheTablesPairOfProperties)
{
    // An empty PC property means that the two sides do not meet there: either the phone is not
    // given the property, or the PC does not write its common value. The same phone property can
    // meet different partners by version, as "TEL;CELL;HOME" of the phone engine does with
    // "TEL;CELL;2" in Notes 8 and "TEL;CELL;HOME" in Notes 7.
    const struct
    {
        Partnership partnership;
        const char* phone;
        const char* pc;
    } cases[] = {
        {kVistaPhoneEngine, "ADR", "ADR;WORK"},
        {kVistaPhoneEngine, "TEL", ""},
        {{kPimWindows7, 0, kProtocolSyncML, 0}, "ADR;2", "ADR;HOME"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "EMAIL;4", "EMAIL;4"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "TEL;HOME", "TEL;HOME"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "TEL;PREF", "TEL;PREF"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "TEL", "TEL"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "TEL;CAR", "TEL;CAR"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "TEL;VIDEO", "TEL;VIDEO"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption},
         "TEL;CELL;HOME",
         "TEL;CELL;HOME"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "EMAIL", "EMAIL"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "EMAIL;WORK", "EMAIL;WORK"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "EMAIL;HOME;2", "EMAIL;HOME;2"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "URL", "URL"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "URL;WORK", "URL;WORK"},
        {{kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption}, "URL;HOME", "URL;HOME"},
        {{kPimVista, 0, kProtocolSyncML, kTypedContactsOption}, "ADR;HOME", "ADR;HOME"},
        {{kPimVista, 0, kProtocolSyncML, kTypedContactsOption}, "ADR", "ADR"},
        {{kPimVista, 0, kProtocolSyncML, kTypedContactsOption}, "IMPP;2", "IMPP;2"},
        {{kPimAddressBook, 0, kProtocolSyncML, kTypedContactsOption}, "EMAIL;2", "EMAIL;2"},
        {{kPimAddressBook, 0, kProtocolSyncML, kTypedContactsOption}, "TEL;HOME", "TEL;HOME"},
        {{kPimAddressBook, 0, kProtocolSyncML, kTypedContactsOption}, "ADR;HOME", "ADR;HOME"},
        {{kPimAddressBook, 0, kProtocolSyncML, 0}, "URL;2", "URL;HOME"},
        {kOutlookPlain, "TEL;CELL;2", "TEL;CAR"},
        {kOutlookPlain, "TEL;CELL;3", ""},
        {kOutlookTyped, "TEL;CAR", "TEL;CAR"},
        {kOutlookTyped, "URL;WORK", "URL"},
        {kOutlookTyped, "URL", ""},
        {kOutlookTyped, "TEL;X-ASSISTANT", "X-ASSISTANT-TEL"},
        {kOutlookTyped, "TEL;VIDEO", "X-USER;2"},
        {{kPimOrganizer, 6, kProtocolSyncML, kTypedContactsOption},
         "X-VALTSECONDNAME",
         "X-NICKNAME"},
        {{kPimOrganizer, 6, kProtocolSyncML, kTypedContactsOption},
         "TEL;X-ASSISTANT",
         "X-ASSISTANT-TEL"},
        {{kPimOrganizer, 6, kProtocolSyncML, kTypedContactsOption}, "TEL", "TEL"},
        {{kPimOrganizer, 6, kProtocolSyncML, kTypedContactsOption}, "TEL;PREF", ""},
        {{kPimOrganizer, 6, kProtocolSyncML, kTypedContactsOption}, "EMAIL;WORK;2", "EMAIL;WORK;2"},
        {{kPimOrganizer, 6, kProtocolSyncML, kTypedContactsOption}, "EMAIL;2", ""},
        {{kPimOrganizer, 6, kProtocolSyncML, kTypedContactsOption}, "URL;WORK;3", "URL;WORK;3"},
        {{kPimOutlook, 12, kProtocolPhoneEngine, 0}, "TEL;CAR", "TEL;CAR"},
        {{kPimOrganizer, 6, kProtocolPhoneEngine, 0}, "TEL;CAR", "TEL;CAR"},
        {{kPimAddressBook, 0, kProtocolPhoneEngine, 0}, "TEL;CELL", "TEL;CELL"},
        {{kPimNotes, 8, kProtocolPhoneEngine, 0}, "TEL;CELL;HOME", "TEL;CELL;2"},
        {{kPimNotes, 7, kProtocolPhoneEngine, 0}, "TEL;CELL;HOME", "TEL;CELL;HOME"},
        {{kPimNotes, 8, kProtocolPhoneEngine, 0}, "TEL", "X-ASSISTANT-TEL"},
        {{kPimNotes, 7, kProtocolPhoneEngine, 0}, "TEL", ""},
        {{kPimNotes, 4, kProtocolPhoneEngine, 0}, "TEL;WORK", "TEL;WORK"},
        {{kPimNotes, 8, kProtocolSyncML, kTypedContactsOption}, "X-VALTSECONDNAME", "X-NICKNAME"},
        {{kPimNotes, 6, kProtocolSyncML, kTypedContactsOption}, "X-VALTSECONDNAME", "X-NICKNAME"},
        {{kPimNotes, 5, kProtocolSyncML, kTypedContactsOption}, "X-VALTSECONDNAME", "X-NICKNAME"},
        {{kPimNotes, 8, kProtocolSyncML, kTypedContactsOption}, "TEL;FAX;WORK", "TEL;FAX"},
        {{kPimNotes, 8, kProtocolSyncML, kTypedContactsOption}, "TEL;FAX;HOME", "TEL;FAX;2"},
        {{kPimNotes, 8, kProtocolSyncML, kTypedContactsOption}, "TEL;FAX", ""},
        {{kPimNotes, 8, kProtocolSyncML, kTypedContactsOption}, "TEL;CELL;HOME", "TEL;CELL;2"},
        {{kPimNotes, 8, kProtocolSyncML, kTypedContactsOption},
         "TEL;X-ASSISTANT",
         "X-ASSISTANT-TEL"},
        {{kPimNotes, 8, kProtocolSyncML, 0}, "TEL;WORK;3", "X-ASSISTANT-TEL"},
        {{kPimNotes, 7, kProtocolSyncML, 0}, "TEL;CELL;2", "TEL;CELL;HOME"},
    };
    for (const auto& c : cases) {
        // Names the partnership and the property in a failure message, since all the rows share
        // the same two checks.
        SCOPED_TRACE(testing::Message()
                     << "application " << c.partnership.pim << " version " << c.partnership.version
                     << " protocol " << c.partnership.protocol << " options "
                     << c.partnership.options << " " << c.phone);
        // Every row gets a collection of its own, so no map is left over from the row before.
        auto setups = setupsFor(c.partnership);
        ASSERT_EQ(AddContactPropertyRules(c.partnership.pim, c.partnership.version, *setups),
                  syncmodel::S_OK);
        EXPECT_EQ(pcPropertyFor(setups->m_MapSetup, QString::fromLatin1(c.phone)),
                  QString::fromLatin1(c.pc));
    }
}

// Lotus Notes with a SyncML phone without typed contacts: each phone property that both sides
// write meets its Notes property, from version 8 and before it, both ways; one that the phone
// only reads meets none.
TEST(ContactRules, NotesMeetsAPhoneWithoutTypedContactsAsItsFormsTableSays)
{
    // Rows with an empty Notes property mark where a form's fields end: version 8 takes
    // "TEL;HOME;2" but not "TEL;HOME;3", while version 7 stops after "TEL;HOME".
    const struct
    {
        int version;
        const char* phone;
        const char* notes;
    } cases[] = {
        {8, "ADR", "ADR"},
        {8, "ADR;2", "ADR;WORK"},
        {8, "ADR;3", "ADR;HOME"},
        {8, "ADR;4", ""},
        {8, "TEL;WORK", "TEL;WORK"},
        {8, "TEL;WORK;2", "TEL;WORK;2"},
        {8, "TEL;WORK;3", "X-ASSISTANT-TEL"},
        {8, "TEL;WORK;4", ""},
        {8, "TEL", ""},
        {8, "TEL;HOME", "TEL;HOME"},
        {8, "TEL;HOME;2", "TEL;HOME;2"},
        {8, "TEL;HOME;3", ""},
        {8, "TEL;CELL", "TEL;CELL"},
        {8, "TEL;CELL;2", "TEL;CELL;2"},
        {8, "TEL;FAX", "TEL;FAX"},
        {8, "TEL;FAX;2", "TEL;FAX;2"},
        {8, "TEL;FAX;3", ""},
        {8, "EMAIL", "EMAIL;WORK"},
        {8, "EMAIL;2", "EMAIL;WORK;2"},
        {8, "EMAIL;3", "EMAIL;WORK;3"},
        {8, "EMAIL;4", "EMAIL;HOME"},
        {8, "EMAIL;5", "EMAIL;HOME;2"},
        {8, "EMAIL;PREF", ""},
        {8, "URL", "URL"},
        {8, "URL;2", "URL;2"},
        {8, "URL;3", ""},
        {7, "ADR", "ADR;WORK"},
        {7, "ADR;2", "ADR;HOME"},
        {7, "ADR;3", ""},
        {7, "TEL;WORK", "TEL;WORK"},
        {7, "TEL;WORK;2", ""},
        {7, "TEL;HOME", "TEL;HOME"},
        {7, "TEL;HOME;2", ""},
        {7, "TEL;CELL", "TEL;CELL"},
        {7, "TEL;CELL;2", "TEL;CELL;HOME"},
        {7, "TEL;FAX", "TEL;WORK;FAX"},
        {4, "TEL;FAX;2", "TEL;HOME;FAX"},
        {4, "EMAIL", "EMAIL"},
        {4, "EMAIL;4", "EMAIL;4"},
        {4, "EMAIL;5", ""},
        {4, "URL", "URL;WORK"},
        {4, "URL;2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " " << c.phone);
        auto setups = setupsFor({kPimNotes, c.version, kProtocolSyncML, 0});
        ASSERT_EQ(AddContactPropertyRules(kPimNotes, c.version, *setups), syncmodel::S_OK);
        const CMapSetup& maps = setups->m_MapSetup;
        const QString notes = QString::fromLatin1(c.notes);
        EXPECT_EQ(pcPropertyFor(maps, QString::fromLatin1(c.phone)), notes);
        // The way back can be checked only where there is a Notes property to start from. For
        // version 8 "TEL;WORK;3" leads to "X-ASSISTANT-TEL", and that must lead to "TEL;WORK;3"
        // again and not to another business number.
        if (!notes.isEmpty()) {
            EXPECT_EQ(phonePropertyFor(maps, notes), QString::fromLatin1(c.phone));
        }
    }
}

// The phone engine is given a further value of a kind as an occurrence that it has no field for,
// which it names; it never gives one back.
TEST(ContactRules, APcPropertyReadOnlyInReachesThePhoneEngineAsAnOccurrenceThatItNeverGives)
{
    auto setups = setupsFor(kVistaPhoneEngine);
    AddContactPropertyRules(kPimVista, 0, *setups);
    const CMapSetup& maps = setups->m_MapSetup;
    EXPECT_EQ(phonePropertyFor(maps, u"ADR;WORK"_qs), u"ADR"_qs);
    // The phone is written a second address under a name that it does not read back: "ADR;2" is in
    // its out-entry, while the check of its in-entry further down finds no target for it.
    EXPECT_EQ(phonePropertyFor(maps, u"ADR;HOME"_qs), u"ADR;2"_qs);
    EXPECT_EQ(phonePropertyFor(maps, u"URL;HOME"_qs), u"URL;2"_qs);
    EXPECT_EQ(targetOf(maps.GetMapEntriesIn(kPc, syncmodel::kContacts), u"ADR;HOME"_qs),
              u"ADR;[2]"_qs);
    EXPECT_EQ(targetOf(maps.GetMapEntriesIn(kPhone, syncmodel::kContacts), u"ADR;2"_qs), QString());
    // The common value need not resemble the phone's spelling: a plain "TEL" from the phone engine
    // is read as the third business number.
    EXPECT_EQ(targetOf(maps.GetMapEntriesIn(kPhone, syncmodel::kContacts), u"TEL"_qs),
              u"TEL;WORK;[3]"_qs);
}

// A car phone or a home mobile of the phone engine that the PC has no field for is read into the
// PC's mobile, after the phone's own.
TEST(ContactRules, APhoneEnginesNumberOfAKindThatThePcLacksIsReadAsItsMobile)
{
    // Each row pairs an application with a kind of number that it has no field for: the home
    // mobile for the first three, the car phone for Notes.
    const struct
    {
        std::uint16_t pim;
        int version;
        const char* phone;
    } cases[] = {
        {kPimOutlook, 12, "TEL;CELL;HOME"},
        {kPimOrganizer, 6, "TEL;CELL;HOME"},
        {kPimAddressBook, 0, "TEL;CELL;HOME"},
        {kPimNotes, 8, "TEL;CAR"},
        {kPimNotes, 7, "TEL;CAR"},
    };
    for (const auto& c : cases) {
        auto setups = setupsFor({c.pim, c.version, kProtocolPhoneEngine, 0});
        AddContactPropertyRules(c.pim, c.version, *setups);
        // The occurrence matters as much as the name. With [1] the number would share the common
        // value of the phone's own mobile, and two numbers would compete for one place.
        EXPECT_EQ(targetOf(setups->m_MapSetup.GetMapEntriesIn(kPhone, syncmodel::kContacts),
                           QString::fromLatin1(c.phone)),
                  u"TEL;CELL;[2]"_qs)
            << c.pim << " " << c.phone;
    }
}

// Every PC store is given every value that a phone reads into a common property, also those
// beyond what it keeps of a kind, which it names as ones that it has no place for: Outlook, the
// Organizer, Lotus Notes of each contact form, the address book with either phone of the list, of
// which none synchronises over SyncML without typed contacts, and Windows Contacts, which keeps
// them all. A phone gives its nickname under one of its two names, which the PC keeps once.
TEST(ContactRules, EveryValueThatAPhoneReadsReachesThePc)
{
    // Builds 27 partnerships: six for Outlook and the Organizer, two for the address book, four
    // for the two versions of Windows Contacts and fifteen for the five versions of Notes with
    // three kinds of phone each.
    std::vector<Partnership> partnerships;
    for (const std::uint16_t pim : {kPimOutlook, kPimOrganizer}) {
        partnerships.push_back({pim, 12, kProtocolPhoneEngine, 0});
        partnerships.push_back({pim, 12, kProtocolSyncML, 0});
        partnerships.push_back({pim, 12, kProtocolSyncML, kTypedContactsOption});
    }
    partnerships.push_back({kPimAddressBook, 0, kProtocolPhoneEngine, 0});
    partnerships.push_back({kPimAddressBook, 0, kProtocolSyncML, kTypedContactsOption});
    for (const std::uint16_t pim : {kPimVista, kPimWindows7}) {
        partnerships.push_back({pim, 0, kProtocolPhoneEngine, 0});
        partnerships.push_back({pim, 0, kProtocolSyncML, 0});
    }
    for (const int version : {4, 5, 6, 7, 8}) {
        partnerships.push_back({kPimNotes, version, kProtocolPhoneEngine, 0});
        partnerships.push_back({kPimNotes, version, kProtocolSyncML, 0});
        partnerships.push_back({kPimNotes, version, kProtocolSyncML, kTypedContactsOption});
    }
    for (const Partnership& partnership : partnerships) {
        auto setups = setupsFor(partnership);
        AddContactPropertyRules(partnership.pim, partnership.version, *setups);
        const CMapSetup& maps = setups->m_MapSetup;
        // What the PC can be given, occurrences included. "TEL;CELL;[2]" is thus a value of its
        // own, and an entry for "TEL;CELL;[1]" does not cover it.
        const QStringList given = targetsOf(maps.GetMapEntriesOut(kPc, syncmodel::kContacts));
        for (const QString& read : targetsOf(maps.GetMapEntriesIn(kPhone, syncmodel::kContacts))) {
            // The phone's two nickname names may be read into different occurrences of which the
            // PC keeps one, so the nickname is left out of the comparison. The semicolon in the
            // prefix limits this to the property with exactly that name.
            if (read.startsWith(u"X-NICKNAME;"_qs))
                continue;
            EXPECT_TRUE(given.contains(read))
                << partnership.pim << " version " << partnership.version << " protocol "
                << partnership.protocol << " options " << partnership.options << " "
                << read.toStdString();
        }
    }
}

// A SyncML phone with typed contacts reads a fax of no kind as one more business fax, which
// Windows Contacts, without a label for it, is given as what it is beside the business one and
// names.
TEST(ContactRules, AFaxOfNoKindBesideABusinessOneReachesWindowsContactsAsAFaxOfNoKind)
{
    // Uses the typed option, because the phone tells a fax of no kind from a business fax only
    // when its contacts are typed.
    auto setups = setupsFor({kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption});
    AddContactPropertyRules(kPimWindows7, 0, *setups);
    const CMapSetup& maps = setups->m_MapSetup;
    const QString read =
        targetOf(maps.GetMapEntriesIn(kPhone, syncmodel::kContacts), u"TEL;FAX"_qs);
    // The third occurrence comes out as "TEL;FAX;2" and the second as "TEL;FAX". The two keep
    // separate places on the PC, so neither overwrites the other.
    EXPECT_EQ(read, u"TEL;WORK;FAX;[3]"_qs);
    EXPECT_EQ(propertyOf(maps.GetMapEntriesOut(kPc, syncmodel::kContacts), read), u"TEL;FAX;2"_qs);
    EXPECT_EQ(propertyOf(maps.GetMapEntriesOut(kPc, syncmodel::kContacts), u"TEL;WORK;FAX;[2]"_qs),
              u"TEL;FAX"_qs);
}

// A SyncML phone with typed contacts may spell a kind with its types in either order: each
// spelling is read into the kind's common property, which reaches Windows Contacts as the kind.
TEST(ContactRules, EitherSpellingOfAKindReachesWindowsContactsAsThatKind)
{
    // Four kinds, each in both orders. The expected PC spelling is the same for both rows of a
    // kind and need not match either order that the phone used first.
    const struct
    {
        const char* spelling;
        const char* pc;
    } cases[] = {
        {"TEL;CELL;WORK", "TEL;CELL;WORK"}, {"TEL;WORK;CELL", "TEL;CELL;WORK"},
        {"TEL;CELL;HOME", "TEL;CELL;HOME"}, {"TEL;HOME;CELL", "TEL;CELL;HOME"},
        {"TEL;FAX;WORK", "TEL;WORK;FAX"},   {"TEL;WORK;FAX", "TEL;WORK;FAX"},
        {"TEL;FAX;HOME", "TEL;HOME;FAX"},   {"TEL;HOME;FAX", "TEL;HOME;FAX"},
    };
    for (const std::uint16_t pim : {kPimVista, kPimWindows7}) {
        auto setups = setupsFor({pim, 0, kProtocolSyncML, kTypedContactsOption});
        AddContactPropertyRules(pim, 0, *setups);
        const CMapSetup& maps = setups->m_MapSetup;
        for (const auto& c : cases) {
            // Cutting at ";[" removes the occurrence, so that "TEL;WORK;FAX;[3]" becomes
            // "TEL;WORK;FAX". The two spellings may be read into different occurrences, and what
            // is compared is the kind. A spelling that the phone does not read gives an empty name
            // here, which then matches no PC property and fails the check.
            const QString common = targetOf(maps.GetMapEntriesIn(kPhone, syncmodel::kContacts),
                                            QString::fromLatin1(c.spelling))
                                       .section(u";["_qs, 0, 0);
            // Asks for the first occurrence whichever one the spelling was read into, because that
            // is the one that carries the plain label of the kind.
            EXPECT_EQ(
                propertyOf(maps.GetMapEntriesOut(kPc, syncmodel::kContacts), common + u";[1]"_qs),
                QString::fromLatin1(c.pc))
                << pim << " " << c.spelling;
        }
    }
}

TEST(ContactRules, APhonesNicknameUnderEitherNameIsReadIntoTheOneCommonNickname)
{
    for (const std::uint16_t pim : {kPimWindows7, kPimOutlook, kPimAddressBook, kPimOrganizer}) {
        auto setups = setupsFor({pim, 12, kProtocolSyncML, kTypedContactsOption});
        AddContactPropertyRules(pim, 12, *setups);
        // Points into the maps of this round's setups and is valid as long as that collection
        // lives, so it is fetched after the rules have been written.
        const syncmodel::CMapEntry* in =
            setups->m_MapSetup.GetMapEntriesIn(kPhone, syncmodel::kContacts);
        // Compares the name in front of the first semicolon, which leaves the occurrence open: the
        // two phone names have to reach the same common property, not the same place in it.
        EXPECT_EQ(targetOf(in, u"X-NICKNAME"_qs).section(u';', 0, 0), u"X-NICKNAME"_qs) << pim;
        EXPECT_EQ(targetOf(in, u"X-VALTSECONDNAME"_qs).section(u';', 0, 0), u"X-NICKNAME"_qs)
            << pim;
    }
}

TEST(ContactRules, WritingAgainReplacesTheContactMapsAndLeavesOtherTypesAlone)
{
    auto setups = setupsFor(kOutlookTyped);
    CMapSetup& maps = setups->m_MapSetup;
    // The appointments map is filled before the contact rules are first written, so that it goes
    // through both runs and any wider reset would show.
    maps.ResetDataType(syncmodel::kAppointments);
    maps.AddPropertyMapPair(syncmodel::kAppointments, u"LOCATION"_qs, {}, 3, u"LOCATION"_qs, 3, {},
                            u"LOCATION"_qs);
    // Reads the phone's in-entry anew on each call and returns a copied list, so the typed
    // spellings can still be compared after the maps have been rewritten.
    const auto phoneEntries = [&] {
        QStringList entries;
        const syncmodel::CvData& data =
            *maps.GetMapEntriesIn(kPhone, syncmodel::kContacts)->GetData();
        // Joins with a semicolon even when there are no parameters, unlike textOf, so a plain
        // number appears here as "TEL;".
        for (int index = 0; index < data.GetCount(); ++index)
            entries << data.GetAt(index)->GetName() + u';' + data.GetAt(index)->GetParameters();
        return entries;
    };
    AddContactPropertyRules(kPimOutlook, 12, *setups);
    const QStringList typed = phoneEntries();

    // Changes the phone's options on the same collection and writes the rules again without a
    // reset by the test. Entries of the first run that survived would show up as "TEL;CAR", which
    // is absent from the untyped map.
    setups->m_dwDeviceOptions = 0;
    AddContactPropertyRules(kPimOutlook, 12, *setups);
    EXPECT_NE(phoneEntries(), typed);
    EXPECT_FALSE(phoneEntries().contains(u"TEL;CAR"_qs));
    EXPECT_EQ(pcPropertyFor(maps, u"TEL;CAR"_qs), QString());
    // The appointment entry still has its first occurrence, so replacing the contacts neither
    // removed nor renumbered it.
    EXPECT_EQ(targetOf(maps.GetMapEntriesIn(kPhone, syncmodel::kAppointments), u"LOCATION"_qs),
              u"LOCATION;[1]"_qs);
}

TEST(ContactRules, AnUnknownProtocolOrApplicationLeavesTheMapsAsTheyWere)
{
    // The first two rows have a known application with a protocol that has no rules; the third has
    // a known protocol but no application.
    for (const Partnership partnership :
         {Partnership{kPimNotes, 8, kProtocolUnset, 0}, Partnership{kPimOutlook, 12, 3, 0},
          Partnership{kPimNone, 0, kProtocolSyncML, 0}}) {
        auto setups = setupsFor(partnership);
        CMapSetup& maps = setups->m_MapSetup;
        maps.ResetDataType(syncmodel::kContacts);
        // A single entry serves as a marker: if the maps were emptied, replaced or added to, the
        // count or the target checked below would change.
        maps.AddPropertyMapSide0(syncmodel::kContacts, u"NOTE"_qs, {}, 1, u"NOTE"_qs);
        const std::int32_t answer =
            AddContactPropertyRules(partnership.pim, partnership.version, *setups);
        // A missing application is reported as E_FAIL, whereas an unknown protocol gives S_OK
        // although nothing was written. A caller cannot tell from S_OK alone that contact maps
        // exist.
        EXPECT_EQ(answer, partnership.pim == kPimNone ? syncmodel::E_FAIL : syncmodel::S_OK);
        EXPECT_EQ(maps.GetMapEntriesIn(kPhone, syncmodel::kContacts)->GetData()->GetCount(), 1);
        EXPECT_EQ(targetOf(maps.GetMapEntriesIn(kPhone, syncmodel::kContacts), u"NOTE"_qs),
                  u"NOTE;[1]"_qs);
    }
}
