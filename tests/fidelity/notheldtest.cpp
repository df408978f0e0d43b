// A run that the PC drives on a SyncML phone names, for each item that it sends, the fields that
// the phone declared it has no place for, which the PC keeps: the wide files along Windows
// Contacts and Outlook, whose stores hold more or less than the phone. A run with a KV-40 names
// the fields of a wide card that the phone has no field for, from every contact store, each kind
// with the count of its values that stay on the PC.

#include "comparison.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace fidelity;

struct NamedTrip
{
    const char* path;
    const char* input;
    /// The fields that the runs name, each in some warning; empty where the middle store holds
    /// nothing that the phone has no place for. With a KV-40, each with its count as named.
    QStringList named;
    const char* model = "KV-500";
};

std::ostream& operator<<(std::ostream& out, const NamedTrip& trip)
{
    return out << trip.path << " " << trip.input << " " << trip.model;
}

bool countsNamed(const NamedTrip& trip)
{
    return QString::fromLatin1(trip.model) == u"KV-40";
}

/// Carries the file `input` along `path` with a phone of that model into `output`.
void travelWith(const char* model, const char* path, const QString& input, const QString& output)
{
    QDir(output).removeRecursively();
    const support::Finished travelled = support::run(
        QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
        {u"--phone="_qs + QString::fromLatin1(model), QString::fromLatin1(path), input, output});
    ASSERT_EQ(travelled.exitCode, 0) << travelled.output.constData();
}

/// Carries the corpus file `input` along `path` with a phone of that model into `output`.
void travel(const char* model, const char* path, const char* input, const QString& output)
{
    travelWith(model, path, QDir(corpus()).filePath(QString::fromLatin1(input)), output);
}

/// The lists of fields that the results of a trip name in the warning `line`, whose first group
/// is the list.
QStringList listsNamed(const QString& folder, const QRegularExpression& line)
{
    QStringList lists;
    for (int run = 1; run <= 3; ++run) {
        const QString text = QString::fromUtf8(
            support::readFile(QDir(folder).filePath(u"result%1.txt"_qs.arg(run))));
        for (auto match = line.globalMatch(text); match.hasNext();)
            lists << match.next().captured(1);
    }
    return lists;
}

/// The lists of fields that the results of a trip name as ones the phone has no place for.
QStringList namedLists(const QString& folder)
{
    static const QRegularExpression line(
        u"^The phone has no place for these fields of the (?:contact|to-do|entry), which the PC "
        u"keeps: (.*)\\.$"_qs,
        QRegularExpression::MultilineOption);
    return listsNamed(folder, line);
}

class NamedAlongThePath : public testing::TestWithParam<NamedTrip>
{
};

TEST_P(NamedAlongThePath, EachItemNamesEachFieldThatThePhoneLeavesOutOnce)
{
    const NamedTrip& trip = GetParam();
    const QString output = support::scratchPath(u"named-"_qs + QString::fromLatin1(trip.path) + u'-'
                                                + QString::fromLatin1(trip.input));
    ASSERT_NO_FATAL_FAILURE(travel(trip.model, trip.path, trip.input, output));

    const QStringList lists = namedLists(output);
    QStringList named;
    for (const QString& list : lists) {
        QStringList fields;
        for (const QString& entry : list.split(u", "_qs))
            fields << (countsNamed(trip) ? entry : entry.section(u" ("_qs, 0, 0));
        EXPECT_EQ(fields.removeDuplicates(), 0) << "each field once in: " << list.toStdString();
        named += fields;
    }
    named.removeDuplicates();
    named.sort();
    QStringList expected = trip.named;
    expected.sort();
    EXPECT_EQ(named.join(u", "_qs).toStdString(), expected.join(u", "_qs).toStdString())
        << lists.join(u" / "_qs).toStdString();
    const QByteArray first = support::readFile(QDir(output).filePath(u"result1.txt"_qs));
    EXPECT_FALSE(first.contains("The phone does not say which fields it keeps"))
        << "the phone declares what it keeps";
}

INSTANTIATE_TEST_SUITE_P(WideFiles, NamedAlongThePath,
                         testing::Values(
                             // Windows Contacts holds no field that the phone has no place for.
                             NamedTrip{"wincontacts-phone-wincontacts", "wide30.vcf", {}},
                             NamedTrip{"wincontacts-phone-wincontacts", "wide21.vcf", {}},
                             // Outlook keeps a contact's categories, whether it is private, its
                             // profession, manager and free/busy address, which the phone drops,
                             // and gives its phonetic names also as a SOUND.
                             NamedTrip{"outlook-phone-outlook",
                                       "wide30.vcf",
                                       {u"FBURL"_qs, u"ROLE"_qs, u"SOUND"_qs, u"X-CATEGORIES"_qs,
                                        u"X-CLASS"_qs, u"X-MANAGER"_qs}},
                             // Outlook keeps a to-do's categories and whether an entry is private,
                             // and an event's status, which the phone keeps for to-dos alone.
                             NamedTrip{"outlook-phone-outlook",
                                       "wide.ics",
                                       {u"CATEGORIES"_qs, u"CLASS"_qs, u"CONFIRMED of STATUS"_qs}},
                             NamedTrip{"wincalendar-phone-wincalendar", "wide.ics", {}}));

// The phone keeps one address, e-mail and web address and five numbers, and the wide card's name
// and note whole; the wide card holds three addresses, e-mail and web addresses of several kinds
// and nine numbers. Each store gives the phone what it holds of them.
INSTANTIATE_TEST_SUITE_P(
    WideCardsWithAKv40, NamedAlongThePath,
    testing::Values(
        NamedTrip{"outlook-phone-outlook",
                  "wide30.vcf",
                  {u"ORG"_qs,
                   u"TITLE"_qs,
                   u"ROLE"_qs,
                   u"X-MANAGER"_qs,
                   u"ADR (2)"_qs,
                   u"TEL (3)"_qs,
                   u"EMAIL (2)"_qs,
                   u"URL"_qs,
                   u"IMPP"_qs,
                   u"FBURL"_qs,
                   u"BDAY"_qs,
                   u"X-PHONETIC-LAST-NAME"_qs,
                   u"X-PHONETIC-FIRST-NAME"_qs,
                   u"X-ASSISTANT"_qs,
                   u"X-SPOUSE"_qs,
                   u"X-ANNIVERSARY"_qs,
                   u"X-CATEGORIES"_qs,
                   u"X-CLASS"_qs,
                   u"X-NICKNAME"_qs,
                   u"X-USER (2)"_qs,
                   u"PHOTO"_qs},
                  "KV-40"},
        NamedTrip{"wincontacts-phone-wincontacts",
                  "wide30.vcf",
                  {u"ORG"_qs, u"TITLE"_qs, u"ADR (2)"_qs, u"TEL (9)"_qs, u"EMAIL (4)"_qs,
                   u"URL (2)"_qs, u"BDAY"_qs, u"X-ANNIVERSARY"_qs, u"IMPP (3)"_qs, u"X-SPOUSE"_qs,
                   u"X-NICKNAME"_qs, u"PHOTO"_qs},
                  "KV-40"},
        NamedTrip{"addressbook-phone-addressbook",
                  "wide30.vcf",
                  {u"ORG"_qs, u"TITLE"_qs, u"ADR"_qs, u"TEL"_qs, u"EMAIL (3)"_qs, u"URL"_qs,
                   u"BDAY"_qs, u"X-PHONETIC-LAST-NAME"_qs, u"X-PHONETIC-FIRST-NAME"_qs,
                   u"X-SPOUSE"_qs, u"X-ANNIVERSARY"_qs, u"X-NICKNAME"_qs},
                  "KV-40"},
        NamedTrip{"notes-phone-notes",
                  "wide30.vcf",
                  {u"ORG"_qs, u"TITLE"_qs, u"ADR (2)"_qs, u"TEL"_qs, u"EMAIL (3)"_qs, u"URL"_qs,
                   u"BDAY"_qs, u"X-ASSISTANT"_qs, u"X-SPOUSE"_qs, u"X-CATEGORIES"_qs,
                   u"X-ANNIVERSARY"_qs, u"X-NICKNAME"_qs, u"PHOTO"_qs},
                  "KV-40"},
        NamedTrip{"organizer-phone-organizer",
                  "wide30.vcf",
                  {u"ORG"_qs, u"TITLE"_qs, u"ADR"_qs, u"TEL (2)"_qs, u"EMAIL (3)"_qs, u"URL (2)"_qs,
                   u"BDAY"_qs, u"X-ASSISTANT"_qs, u"X-SPOUSE"_qs, u"X-ANNIVERSARY"_qs,
                   u"X-CATEGORIES"_qs, u"X-CLASS"_qs, u"X-NICKNAME"_qs},
                  "KV-40"}));

// The Organizer and Lotus Notes mark each card or entry private or not, and give one that is not
// a class of "PUBLIC", which is what every item on a phone that keeps no class is: only the items
// marked private or confidential name their class as one that stays on the PC.
struct ClassTrip
{
    const char* model;
    const char* path;
    const char* input;
    /// The items that reach the phone marked private or confidential.
    int privateItems;
};

std::ostream& operator<<(std::ostream& out, const ClassTrip& trip)
{
    return out << trip.path << " " << trip.input << " " << trip.model;
}

class ClassNamedAlongThePath : public testing::TestWithParam<ClassTrip>
{
};

TEST_P(ClassNamedAlongThePath, OnlyThePrivateItemsNameTheirClass)
{
    const ClassTrip& trip = GetParam();
    const QString output = support::scratchPath(u"class-named-"_qs + QString::fromLatin1(trip.path)
                                                + u'-' + QString::fromLatin1(trip.input) + u'-'
                                                + QString::fromLatin1(trip.model));
    ASSERT_NO_FATAL_FAILURE(travel(trip.model, trip.path, trip.input, output));

    const QStringList lists = namedLists(output);
    const auto namesClass = [](const QString& list) {
        const QStringList fields = list.split(u", "_qs);
        return fields.contains(u"X-CLASS"_qs) || fields.contains(u"CLASS"_qs);
    };
    EXPECT_EQ(std::count_if(lists.begin(), lists.end(), namesClass), trip.privateItems)
        << lists.join(u" / "_qs).toStdString();
}

// The wide card of vCard 3.0 is private; of the wide calendar the meeting is confidential and
// the endless series private, which the Organizer's user types as its occurrences in the window.
INSTANTIATE_TEST_SUITE_P(
    BothPhones, ClassNamedAlongThePath,
    testing::Values(ClassTrip{"KV-40", "organizer-phone-organizer", "wide30.vcf", 1},
                    ClassTrip{"KV-500", "organizer-phone-organizer", "wide30.vcf", 1},
                    ClassTrip{"KV-40", "organizer-phone-organizer", "wide.ics", 5},
                    ClassTrip{"KV-500", "organizer-phone-organizer", "wide.ics", 5},
                    ClassTrip{"KV-40", "notes-phone-notes", "wide.ics", 2},
                    ClassTrip{"KV-500", "notes-phone-notes", "wide.ics", 2}));

// A phone's card of more values than a PC store keeps of several kinds: four e-mail addresses,
// three instant-messaging and three web addresses, six home numbers, a modem's, a mobile and a home
// mobile, two home addresses and a business one, and an internet call address.
constexpr const char* kManyValues = "BEGIN:VCARD\r\n"
                                    "VERSION:3.0\r\n"
                                    "N:Many;Values;;;\r\n"
                                    "FN:Values Many\r\n"
                                    "EMAIL;TYPE=INTERNET,HOME:one@example.org\r\n"
                                    "EMAIL;TYPE=INTERNET,WORK:two@example.org\r\n"
                                    "EMAIL;TYPE=INTERNET:three@example.org\r\n"
                                    "EMAIL;TYPE=INTERNET:four@example.org\r\n"
                                    "IMPP:xmpp:one@example.org\r\n"
                                    "IMPP:xmpp:two@example.org\r\n"
                                    "IMPP:aim:three\r\n"
                                    "URL;TYPE=WORK:http://work.example.org/\r\n"
                                    "URL;TYPE=HOME:http://home.example.org/\r\n"
                                    "URL:http://other.example.org/\r\n"
                                    "TEL;TYPE=HOME:+44 700 001\r\n"
                                    "TEL;TYPE=HOME:+44 700 002\r\n"
                                    "TEL;TYPE=HOME:+44 700 003\r\n"
                                    "TEL;TYPE=HOME:+44 700 004\r\n"
                                    "TEL;TYPE=HOME:+44 700 005\r\n"
                                    "TEL;TYPE=HOME:+44 700 006\r\n"
                                    "TEL;TYPE=MODEM:+44 700 007\r\n"
                                    "TEL;TYPE=CELL:+44 700 008\r\n"
                                    "TEL;TYPE=CELL,HOME:+44 700 009\r\n"
                                    "ADR;TYPE=HOME:;;1 Home St;Town;;11111;UK\r\n"
                                    "ADR;TYPE=HOME:;;2 Home St;Town;;22222;UK\r\n"
                                    "ADR;TYPE=WORK:;;3 Work St;Town;;33333;UK\r\n"
                                    "X-SIP:sip:one@example.org\r\n"
                                    "END:VCARD\r\n";

// A phone's card of more mobiles, e-mail and web addresses of each kind than a PC store but
// Windows Contacts keeps: three mobiles, two home and two business ones, five e-mail addresses of
// no kind, four home and four business ones, four web addresses of no kind, three home and four
// business ones.
constexpr const char* kMoreOfEachKind = "BEGIN:VCARD\r\n"
                                        "VERSION:3.0\r\n"
                                        "N:Kinds;More;;;\r\n"
                                        "FN:More Kinds\r\n"
                                        "TEL;TYPE=CELL:+44 700 101\r\n"
                                        "TEL;TYPE=CELL:+44 700 102\r\n"
                                        "TEL;TYPE=CELL:+44 700 103\r\n"
                                        "TEL;TYPE=CELL,HOME:+44 700 201\r\n"
                                        "TEL;TYPE=CELL,HOME:+44 700 202\r\n"
                                        "TEL;TYPE=CELL,WORK:+44 700 301\r\n"
                                        "TEL;TYPE=CELL,WORK:+44 700 302\r\n"
                                        "EMAIL;TYPE=INTERNET:g1@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET:g2@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET:g3@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET:g4@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET:g5@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET,HOME:h1@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET,HOME:h2@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET,HOME:h3@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET,HOME:h4@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET,WORK:w1@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET,WORK:w2@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET,WORK:w3@example.org\r\n"
                                        "EMAIL;TYPE=INTERNET,WORK:w4@example.org\r\n"
                                        "URL:http://g1.example.org/\r\n"
                                        "URL:http://g2.example.org/\r\n"
                                        "URL:http://g3.example.org/\r\n"
                                        "URL:http://g4.example.org/\r\n"
                                        "URL;TYPE=HOME:http://h1.example.org/\r\n"
                                        "URL;TYPE=HOME:http://h2.example.org/\r\n"
                                        "URL;TYPE=HOME:http://h3.example.org/\r\n"
                                        "URL;TYPE=WORK:http://w1.example.org/\r\n"
                                        "URL;TYPE=WORK:http://w2.example.org/\r\n"
                                        "URL;TYPE=WORK:http://w3.example.org/\r\n"
                                        "URL;TYPE=WORK:http://w4.example.org/\r\n"
                                        "END:VCARD\r\n";

// A card of a phone without SyncML with two business numbers, a general one, a mobile and a home
// mobile: five numbers, as many as the phone keeps.
constexpr const char* kNumbersOfAKv40 = "BEGIN:VCARD\r\n"
                                        "VERSION:2.1\r\n"
                                        "N:Numbers;Nils\r\n"
                                        "TEL;WORK;VOICE:+15550101\r\n"
                                        "TEL;WORK;VOICE:+15550102\r\n"
                                        "TEL;VOICE:+15550103\r\n"
                                        "TEL;CELL:+15550106\r\n"
                                        "TEL;CELL;HOME:+15550107\r\n"
                                        "END:VCARD\r\n";

// A phone's card of more business and home numbers, faxes and addresses than Lotus Notes keeps:
// three business numbers and one of no kind, three home ones, two business faxes and one of no
// kind, two home faxes, and two addresses of each kind and of none.
constexpr const char* kMoreNumbersAndAddresses = "BEGIN:VCARD\r\n"
                                                 "VERSION:3.0\r\n"
                                                 "N:Surplus;Sam;;;\r\n"
                                                 "TEL;TYPE=WORK,VOICE:+15550201\r\n"
                                                 "TEL;TYPE=WORK,VOICE:+15550202\r\n"
                                                 "TEL;TYPE=WORK,VOICE:+15550203\r\n"
                                                 "TEL;TYPE=VOICE:+15550204\r\n"
                                                 "TEL;TYPE=HOME,VOICE:+15550205\r\n"
                                                 "TEL;TYPE=HOME,VOICE:+15550206\r\n"
                                                 "TEL;TYPE=HOME,VOICE:+15550207\r\n"
                                                 "TEL;TYPE=WORK,FAX:+15550208\r\n"
                                                 "TEL;TYPE=WORK,FAX:+15550209\r\n"
                                                 "TEL;TYPE=FAX:+15550210\r\n"
                                                 "TEL;TYPE=HOME,FAX:+15550211\r\n"
                                                 "TEL;TYPE=HOME,FAX:+15550212\r\n"
                                                 "ADR;TYPE=WORK:;;1 Work St;Town;;111;UK\r\n"
                                                 "ADR;TYPE=WORK:;;2 Work St;Town;;222;UK\r\n"
                                                 "ADR;TYPE=HOME:;;3 Home St;Town;;333;UK\r\n"
                                                 "ADR;TYPE=HOME:;;4 Home St;Town;;444;UK\r\n"
                                                 "ADR:;;5 Other St;Town;;555;UK\r\n"
                                                 "ADR:;;6 Other St;Town;;666;UK\r\n"
                                                 "END:VCARD\r\n";

// A phone's card of two faxes of no kind before three home faxes: the second of no kind may take a
// home fax's place where the phone holds none.
constexpr const char* kPlainFaxesBeforeHomeFaxes = "BEGIN:VCARD\r\n"
                                                   "VERSION:3.0\r\n"
                                                   "N:Faxes;Fiona;;;\r\n"
                                                   "TEL;TYPE=FAX:+15550401\r\n"
                                                   "TEL;TYPE=FAX:+15550402\r\n"
                                                   "TEL;TYPE=HOME,FAX:+15550403\r\n"
                                                   "TEL;TYPE=HOME,FAX:+15550404\r\n"
                                                   "TEL;TYPE=HOME,FAX:+15550405\r\n"
                                                   "END:VCARD\r\n";

// A phone's card of a preferred number beside two business ones, as many as Lotus Notes keeps.
constexpr const char* kPreferredBesideTwoBusiness = "BEGIN:VCARD\r\n"
                                                    "VERSION:3.0\r\n"
                                                    "N:Preferred;Pia;;;\r\n"
                                                    "TEL;TYPE=PREF:+15550301\r\n"
                                                    "TEL;TYPE=WORK,VOICE:+15550302\r\n"
                                                    "TEL;TYPE=WORK,VOICE:+15550303\r\n"
                                                    "END:VCARD\r\n";

// Two of a phone's cards with an address of no kind: one beside a business address, and one
// alone.
constexpr const char* kAddressesOfNoKind = "BEGIN:VCARD\r\n"
                                           "VERSION:3.0\r\n"
                                           "N:Beside;Bea;;;\r\n"
                                           "ADR:;;7 Other St;Town;;777;UK\r\n"
                                           "ADR;TYPE=WORK:;;8 Work St;Town;;888;UK\r\n"
                                           "END:VCARD\r\n"
                                           "BEGIN:VCARD\r\n"
                                           "VERSION:3.0\r\n"
                                           "N:Alone;Al;;;\r\n"
                                           "ADR:;;9 Other St;Town;;999;UK\r\n"
                                           "END:VCARD\r\n";

struct StoreTrip
{
    const char* path;
    /// How the store's warning begins.
    const char* store;
    /// What the store names, each with its count, in the warning's order.
    const char* named;
    const char* card = kManyValues;
    /// The store as the table of fields names it, by whose rows the store after the first run
    /// is compared with the card; none where it is not.
    const char* rows = nullptr;
    const char* model = "KV-500";
    /// A line that the store holds after the first run, as its dump gives it; none to look for.
    const char* holds = nullptr;
};

std::ostream& operator<<(std::ostream& out, const StoreTrip& trip)
{
    return out << trip.path;
}

/// What the scratch files of a trip of the card are named by, beside the trip's path.
QString cardSuffix(const char* card)
{
    const struct
    {
        const char* card;
        const char* suffix;
    } suffixes[] = {{kManyValues, ""},
                    {kMoreOfEachKind, "-kinds"},
                    {kNumbersOfAKv40, "-numbers"},
                    {kMoreNumbersAndAddresses, "-surplus"},
                    {kPreferredBesideTwoBusiness, "-preferred"},
                    {kPlainFaxesBeforeHomeFaxes, "-faxes"},
                    {kAddressesOfNoKind, "-addresses"}};
    for (const auto& named : suffixes)
        if (named.card == card)
            return QString::fromLatin1(named.suffix);
    ADD_FAILURE() << "a card of no name";
    return {};
}

class NamedByThePcStore : public testing::TestWithParam<StoreTrip>
{
};

TEST_P(NamedByThePcStore, EachValueOfAPhonesCardThatTheStoreHasNoPlaceForOnceWithItsCount)
{
    const StoreTrip& trip = GetParam();
    const QString name = QString::fromLatin1(trip.path) + cardSuffix(trip.card) + u'-'
                         + QString::fromLatin1(trip.model);
    const QString output = support::scratchPath(u"pc-named-"_qs + name);
    const QString input = support::writeFile(name + u".vcf"_qs, trip.card);
    ASSERT_NO_FATAL_FAILURE(travelWith(trip.model, trip.path, input, output));

    const QRegularExpression line(
        u"^"_qs + QRegularExpression::escape(QString::fromLatin1(trip.store))
            + u" has no place for these fields of the contact, which the other side keeps: "
              u"(.*)\\.$"_qs,
        QRegularExpression::MultilineOption);
    EXPECT_EQ(listsNamed(output, line).join(u" / "_qs).toStdString(), trip.named);
    if (trip.rows)
        expectSame(input, QDir(output).filePath(u"middle.vcf"_qs),
                   {u"Phone"_qs, QString::fromLatin1(trip.rows)});
    if (trip.holds) {
        const QByteArray middle = support::readFile(QDir(output).filePath(u"middle.vcf"_qs));
        EXPECT_TRUE(middle.contains(QByteArray(trip.holds) + "\r\n")) << middle.constData();
    }
}

// The phone keeps every value of the card; the store that it reaches names what it has no place
// for, once, as it writes the card.
INSTANTIATE_TEST_SUITE_P(
    ManyValues, NamedByThePcStore,
    testing::Values(
        // A contact file keeps any number of values of each kind, but no internet call address.
        StoreTrip{"phone-wincontacts-phone", "Windows Contacts", "X-SIP"},
        // Three e-mail addresses, a business and a home page, one instant-messaging address, two
        // home numbers and one mobile; the internet call address goes into a user field.
        StoreTrip{"phone-outlook-phone", "Outlook",
                  "EMAIL, IMPP (2), URL, TEL;HOME (4), TEL;MODEM, TEL;CELL"},
        StoreTrip{"phone-notes-phone", "Lotus Notes",
                  "IMPP (3), URL, TEL;HOME (4), TEL;MODEM, ADR, X-SIP"},
        // One mobile: a home mobile beside it goes.
        StoreTrip{"phone-organizer-phone", "The Organizer",
                  "IMPP (3), TEL;HOME (3), TEL;MODEM, TEL;CELL, ADR, X-SIP"},
        StoreTrip{"phone-addressbook-phone", "The address book",
                  "IMPP (3), URL, TEL;HOME (5), TEL;MODEM, TEL;CELL, ADR, X-SIP"}));

// A mobile of another kind takes a store's free mobile and goes beside one as a mobile; the
// e-mail and web addresses of any kind take the places left of the kinds that the store keeps.
// Each value that the store leaves out is one that a row of the table of fields lets it drop.
INSTANTIATE_TEST_SUITE_P(
    MoreOfEachKind, NamedByThePcStore,
    testing::Values(
        // A contact file keeps any number of each kind, under its labels.
        StoreTrip{"phone-wincontacts-phone", "Windows Contacts", "", kMoreOfEachKind,
                  "Windows Contacts"},
        // Three e-mail addresses, a business and a home page and one mobile.
        StoreTrip{"phone-outlook-phone", "Outlook",
                  "TEL;CELL (4), TEL;CELL;HOME, TEL;CELL;WORK, EMAIL (10), URL (9)",
                  kMoreOfEachKind, "Outlook"},
        // One mobile, an e-mail and a web address of no kind, a home one and three business ones.
        StoreTrip{"phone-organizer-phone", "The Organizer",
                  "TEL;CELL (4), TEL;CELL;HOME, TEL;CELL;WORK, EMAIL (8), URL (6)", kMoreOfEachKind,
                  "Organizer"},
        // A mobile and a personal one: five of the seven mobiles go. Its e-mail and web
        // addresses of no kind have no place either.
        StoreTrip{"phone-notes-phone", "Lotus Notes",
                  "TEL;CELL;HOME (2), TEL;CELL (2), TEL;CELL;WORK, EMAIL (8), URL (9)",
                  kMoreOfEachKind, "Lotus Notes"},
        // One mobile, e-mail address and business page.
        StoreTrip{"phone-addressbook-phone", "The address book",
                  "TEL;CELL (4), TEL;CELL;HOME, TEL;CELL;WORK, EMAIL (9), URL (9)", kMoreOfEachKind,
                  "Address book"}));

// The address book keeps one business number and one mobile: a phone without SyncML gives it its
// second business number, its general one and its home mobile beside its mobile as further ones.
INSTANTIATE_TEST_SUITE_P(WithAKv40, NamedByThePcStore,
                         testing::Values(StoreTrip{"phone-addressbook-phone", "The address book",
                                                   "TEL;WORK (2), TEL;CELL", kNumbersOfAKv40,
                                                   nullptr, "KV-40"}));

// Lotus Notes keeps two business and two home numbers, an office and a home fax, and one address
// of each kind, and names each further one; a contact file keeps them all, but a fax of no kind
// beside a business one, for which it has no label; the address book keeps one of each kind and no
// address of none, and names a business fax beside its one by one spelling, whichever the phone's
// fax is.
INSTANTIATE_TEST_SUITE_P(
    MoreNumbersAndAddresses, NamedByThePcStore,
    testing::Values(StoreTrip{"phone-notes-phone", "Lotus Notes",
                              "TEL;WORK (2), TEL;HOME, TEL;FAX;WORK (2), TEL;FAX;HOME, ADR (3)",
                              kMoreNumbersAndAddresses, "Lotus Notes"},
                    StoreTrip{"phone-wincontacts-phone", "Windows Contacts", "TEL;FAX",
                              kMoreNumbersAndAddresses, "Windows Contacts"},
                    StoreTrip{"phone-addressbook-phone", "The address book",
                              "TEL;WORK (3), TEL;HOME (2), TEL;FAX;WORK (2), TEL;FAX;HOME, ADR (4)",
                              kMoreNumbersAndAddresses, "Address book"}));

// Lotus Notes and the address book keep a business and a home fax: the first fax of no kind takes
// the business one, the phone's first home fax the home one ahead of the second of no kind, and
// each store names the two further home faxes; Notes names the second of no kind as a further home
// fax, the address book, which has no map for it, as it came.
INSTANTIATE_TEST_SUITE_P(
    HomeFaxesFirst, NamedByThePcStore,
    testing::Values(StoreTrip{"phone-notes-phone", "Lotus Notes", "TEL;FAX;HOME (3)",
                              kPlainFaxesBeforeHomeFaxes, "Lotus Notes", "KV-500",
                              "TEL;TYPE=HOME,FAX:+15550403"},
                    StoreTrip{"phone-addressbook-phone", "The address book",
                              "TEL;FAX, TEL;FAX;HOME (2)", kPlainFaxesBeforeHomeFaxes,
                              "Address book", "KV-500", "TEL;TYPE=HOME,FAX:+15550403"}));

// Lotus Notes has no preferred number: it takes a free business number, and one beside two
// business numbers is named as a further business number.
INSTANTIATE_TEST_SUITE_P(PreferredNumber, NamedByThePcStore,
                         testing::Values(StoreTrip{"phone-notes-phone", "Lotus Notes", "TEL;WORK",
                                                   kPreferredBesideTwoBusiness, "Lotus Notes"}));

// The address book and the Organizer keep a business and a home address: one of no kind takes the
// business one where the card has none, and beside one is named.
INSTANTIATE_TEST_SUITE_P(AddressOfNoKind, NamedByThePcStore,
                         testing::Values(StoreTrip{"phone-addressbook-phone", "The address book",
                                                   "ADR", kAddressesOfNoKind, "Address book"},
                                         StoreTrip{"phone-organizer-phone", "The Organizer", "ADR",
                                                   kAddressesOfNoKind, "Organizer"}));

// A phone without SyncML keeps two business and two home numbers and a general one, which a
// contact file keeps too: the general one as a further business number.
TEST(KeptByThePcStore, EveryNumberOfAPhoneWithoutSyncMLReachesWindowsContacts)
{
    const QString output = support::scratchPath(u"pc-kept-numbers"_qs);
    const QString input = support::writeFile(u"five-numbers.vcf"_qs, "BEGIN:VCARD\r\n"
                                                                     "VERSION:2.1\r\n"
                                                                     "N:Numbers;Nils\r\n"
                                                                     "TEL;WORK;VOICE:+15550101\r\n"
                                                                     "TEL;WORK;VOICE:+15550102\r\n"
                                                                     "TEL;VOICE:+15550103\r\n"
                                                                     "TEL;HOME;VOICE:+15550104\r\n"
                                                                     "TEL;HOME;VOICE:+15550105\r\n"
                                                                     "END:VCARD\r\n");
    ASSERT_NO_FATAL_FAILURE(travelWith("KV-40", "phone-wincontacts-phone", input, output));

    const QString stored =
        QString::fromUtf8(support::readFile(QDir(output).filePath(u"middle.vcf"_qs)));
    static const QRegularExpression number(u"^TEL;TYPE=(\\w+),VOICE:(\\S+)\\r?$"_qs,
                                           QRegularExpression::MultilineOption);
    QStringList numbers;
    for (auto match = number.globalMatch(stored); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        numbers << found.captured(1) + u' ' + found.captured(2);
    }
    numbers.sort();
    EXPECT_EQ(numbers.join(u", "_qs).toStdString(),
              "HOME +15550104, HOME +15550105, WORK +15550101, WORK +15550102, WORK +15550103")
        << stored.toStdString();
}

} // namespace
