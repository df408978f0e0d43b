// Contacts through the engine: a card written and read back as the profile keeps it, checked by
// python3-vobject, with names, numbers, e-mail slots, dates, the filing name and the picture,
// and the fields that a replaced card clears.

#include "enginefixture.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace outlooktest {
namespace {

constexpr std::int16_t kCon = 4;
constexpr std::int16_t kAdd = 1;
constexpr std::int16_t kReplace = 2;

const QByteArray kPicture = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR picture bytes", 29);

QByteArray card(const QByteArray& lines)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\n" + lines + "END:VCARD\r\nEND:VCARD\r\n";
}

QStringList valuesOf(const QJsonValue& card, const QString& name)
{
    QStringList values;
    for (const QJsonValue& value : card[name].toArray())
        values << value.toString();
    return values;
}

class ContactsTest : public EngineTest
{
protected:
    /// Adds a contact of those properties to the profile's contacts, as Outlook's own window or
    /// another program made it.
    static bool madeInOutlook(const QJsonObject& properties)
    {
        const QJsonObject made{{u"properties"_qs, properties}};
        return vmapi({u"add"_qs, kProfile, u"Contacts"_qs,
                      support::writeFile(support::scratchPath(u"made.json"_qs),
                                         QJsonDocument(made).toJson())});
    }

    /// Adds a contact as `madeInOutlook` does and reads the contacts: the contact's UID, empty
    /// when it cannot be read.
    QByteArray readMadeInOutlook(const QJsonObject& properties)
    {
        if (!madeInOutlook(properties))
            return {};
        start();
        EXPECT_EQ(readPass(kCon, 0), 0);
        return readUids().value(0).toLatin1();
    }
};

/// The set of Outlook's named properties of a contact's addresses, names and filing.
const QString kAddressSet = u"{00062004-0000-0000-C000-000000000046}"_qs;

TEST_F(ContactsTest, ACardIsStoredAndReadBackAsTheProfileKeepsIt)
{
    start();
    const QByteArray written =
        card("N;CHARSET=UTF-8:" + QString(u"Щукин;Иван;;Dr.;"_qs).toUtf8()
             + "\r\nORG:Kavrel;Sales\r\nTEL;WORK;2:555 2222\r\nTEL;CELL;WORK:555 0000\r\n"
               "TEL;CELL:555 1111\r\nEMAIL;INTERNET:ivan@example.org\r\nEMAIL;2:i@example.net\r\n"
               "EMAIL;3:third@example.com\r\nBDAY:19800229\r\nX-CATEGORIES:Work, ,Friends\r\n"
               "ADR;HOME;PREF:;;Main St 1;Springfield;;12345;Land\r\nNOTE:Met at the fair\r\n"
               "PHOTO;ENCODING=BASE64;TYPE=PNG:"
             + kPicture.toBase64() + "\r\n");
    ASSERT_EQ(write(kCon, kAdd, written), 0);
    const QStringList uids = uidsOf(this->written);
    ASSERT_EQ(uids.size(), 1);

    const QJsonArray stored = messages(u"Contacts"_qs);
    ASSERT_EQ(stored.size(), 1);
    const QJsonObject properties = stored[0][u"properties"_qs].toObject();
    EXPECT_EQ(properties.value(u"3A11001F").toString(), u"Щукин"_qs);
    EXPECT_EQ(properties.value(u"3A06001F").toString(), u"Иван"_qs);
    EXPECT_EQ(properties.value(u"0037001F").toString(), u"Иван Щукин"_qs);
    EXPECT_EQ(properties.value(u"3A1B001F").toString(), u"555 2222"_qs);
    EXPECT_EQ(properties.value(u"3A1C001F").toString(), u"555 1111"_qs);
    EXPECT_EQ(properties.value(u"3A29001F").toString(), u"Main St 1"_qs);
    EXPECT_EQ(stored[0][u"attachments"_qs].toArray().size(), 1);

    ASSERT_EQ(readPass(kCon, 0), 0);
    EXPECT_EQ(readUids(), uids);
    const QJsonArray cards = parsedCardsByVobject(read);
    ASSERT_EQ(cards.size(), 1) << read.constData();
    const QJsonValue back = cards[0];
    EXPECT_EQ(valuesOf(back, u"EMAIL"_qs),
              (QStringList{u"ivan@example.org"_qs, u"i@example.net"_qs, u"third@example.com"_qs}));
    EXPECT_EQ(valuesOf(back, u"BDAY"_qs), QStringList{u"19800229"_qs});
    EXPECT_TRUE(read.contains("X-CATEGORIES:Work, , Friends\r\n")) << read.constData();
    EXPECT_EQ(valuesOf(back, u"NOTE"_qs), QStringList{u"Met at the fair"_qs});
    EXPECT_TRUE(read.contains("TEL;WORK;2:555 2222")) << read.constData();
    EXPECT_TRUE(read.contains("ADR;PREF;HOME:")) << read.constData();
    EXPECT_FALSE(read.contains("555 0000"));
    EXPECT_TRUE(read.contains("PHOTO;ENCODING=BASE64:"));
    EXPECT_EQ(valuesOf(back, u"PHOTO"_qs), QStringList{QString::fromLatin1(kPicture.toBase64())});
}

TEST_F(ContactsTest, AReplacedCardClearsWhatThePhoneEmptiedAndKeepsWhatItLeftOut)
{
    start();
    ASSERT_EQ(write(kCon, kAdd,
                    card("N:Doe;Jane\r\nTEL;HOME:555 3333\r\nEMAIL;2:jane@example.org\r\n"
                         "TITLE:Chief\r\n")),
              0);
    const QString uid = uidsOf(written).value(0);
    ASSERT_FALSE(uid.isEmpty());
    ASSERT_EQ(write(kCon, kReplace,
                    card("UID:" + uid.toLatin1()
                         + "\r\nN:Doe;Jane\r\nTEL;HOME:\r\nEMAIL;2:\r\nORG:Kavrel\r\n")),
              0);
    EXPECT_EQ(uidsOf(written), QStringList{uid});
    EXPECT_FALSE(written.contains("555 3333"));
    EXPECT_FALSE(written.contains("jane@example.org"));
    EXPECT_TRUE(written.contains("TITLE:Chief"));
    EXPECT_TRUE(written.contains("ORG:Kavrel"));
    const QJsonObject properties = messages(u"Contacts"_qs)[0][u"properties"_qs].toObject();
    EXPECT_FALSE(properties.contains(u"3A09001F"));
    EXPECT_EQ(properties.value(u"3A16001F").toString(), u"Kavrel"_qs);
}

TEST_F(ContactsTest, AConfidentialCardIsKeptPrivate)
{
    start();
    ASSERT_EQ(write(kCon, kAdd, card("N:Doe;Jane\r\nX-CLASS:CONFIDENTIAL\r\n")), 0);
    const QJsonObject properties = messages(u"Contacts"_qs)[0][u"properties"_qs].toObject();
    EXPECT_EQ(properties.value(u"00360003").toInt(), 2);
    ASSERT_EQ(readPass(kCon, 0), 0);
    EXPECT_TRUE(read.contains("X-CLASS:PRIVATE\r\n")) << read.constData();
}

TEST_F(ContactsTest, ACardThatAnotherProgramMarkedConfidentialIsReadAsConfidential)
{
    ASSERT_TRUE(madeInOutlook(
        {{u"001A001F"_qs, u"IPM.Contact"_qs}, {u"3A11001F"_qs, u"Doe"_qs}, {u"00360003"_qs, 3}}));
    start();
    ASSERT_EQ(readPass(kCon, 0), 0);
    EXPECT_TRUE(read.contains("X-CLASS:CONFIDENTIAL\r\n")) << read.constData();
}

TEST_F(ContactsTest, EachRowIsKeptInItsOwnPropertyAndReadsBackUnderItsKind)
{
    // The card's line, the property that keeps it, and the line it reads back as.
    struct Row
    {
        const char* line;
        const char16_t* tag;
        const char16_t* stored;
        const char* back;
    };
    const Row rows[] = {
        {"X-NICKNAME:Addie", u"3A4F001F", u"Addie", "X-NICKNAME:Addie"},
        {"TEL;PREF:555 0001", u"3A1A001F", u"555 0001", "TEL;PREF:555 0001"},
        {"TEL:555 0002", u"3A1F001F", u"555 0002", "TEL:555 0002"},
        {"TEL;HOME:555 0003", u"3A09001F", u"555 0003", "TEL;HOME:555 0003"},
        {"ADR;HOME:;;Storgatan 1;Uppsala;;75310;Sweden", u"3A5D001F", u"Storgatan 1",
         "ADR;HOME:;;Storgatan 1;Uppsala;;75310;Sweden"},
        // A second home address, with no address of no kind beside it, takes the other address
        // and keeps its kind.
        {"ADR;HOME;2:;;Lindenweg 4;Berlin;;10115;Germany", u"3A63001F", u"Lindenweg 4",
         "ADR;HOME;2:;;Lindenweg 4;Berlin;;10115;Germany"},
    };
    start();
    QByteArray lines;
    for (const Row& row : rows)
        lines += QByteArray(row.line) + "\r\n";
    ASSERT_EQ(write(kCon, kAdd, card("N:Lindqvist;Ada\r\n" + lines)), 0);
    const QJsonObject properties = messages(u"Contacts"_qs)[0][u"properties"_qs].toObject();
    ASSERT_EQ(readPass(kCon, 0), 0);
    for (const Row& row : rows) {
        EXPECT_EQ(properties.value(QString::fromUtf16(row.tag)).toString(),
                  QString::fromUtf16(row.stored))
            << row.line;
        EXPECT_TRUE(read.contains(QByteArray(row.back) + "\r\n")) << row.back << "\n"
                                                                  << read.constData();
    }
}

TEST_F(ContactsTest, HowTheNamesSoundIsKeptFromAPhonesPronunciationsAndReadsBackAsBoth)
{
    start();
    ASSERT_EQ(write(kCon, kAdd,
                    card("N:Lindqvist;Ada\r\nX-PHONETIC-LAST-NAME:Rindokuvisuto\r\n"
                         "X-PHONETIC-FIRST-NAME:Ada\r\nX-PHONETIC-ORG:Akume\r\n")),
              0);
    ASSERT_EQ(readPass(kCon, 0), 0);
    for (const char* line : {"X-PHONETIC-LAST-NAME:Rindokuvisuto", "X-PHONETIC-FIRST-NAME:Ada",
                             "X-PHONETIC-ORG:Akume", "SOUND;X-IRMC-N:Rindokuvisuto;Ada"})
        EXPECT_TRUE(read.contains(QByteArray(line))) << line << "\n" << read.constData();
}

TEST_F(ContactsTest, ASecondAddressOfAKindIsLeftOutWhenAnAddressOfNoKindHoldsTheOtherOne)
{
    start();
    ASSERT_EQ(write(kCon, kAdd,
                    card("N:Lindqvist;Ada\r\nADR:;;Plain 1;Town;;;\r\n"
                         "ADR;HOME;2:;;Second 2;Town;;;\r\n")),
              0);
    const QJsonObject properties = messages(u"Contacts"_qs)[0][u"properties"_qs].toObject();
    EXPECT_EQ(properties.value(u"3A63001F").toString(), u"Plain 1"_qs);
}

TEST_F(ContactsTest, TheOtherAddressIsOfNoKindAgainOnceAnAddressOfNoKindTakesIt)
{
    start();
    ASSERT_EQ(write(kCon, kAdd, card("N:Lindqvist;Ada\r\nADR;WORK;2:;;Second 2;Town;;;\r\n")), 0);
    EXPECT_TRUE(written.contains("\r\nADR;WORK;2:;;Second 2;Town;;;\r\n")) << written.constData();
    const QString uid = uidsOf(written).value(0);
    ASSERT_FALSE(uid.isEmpty());
    ASSERT_EQ(
        write(kCon, kReplace,
              card("UID:" + uid.toLatin1() + "\r\nN:Lindqvist;Ada\r\nADR:;;Plain 1;Town;;;\r\n")),
        0);
    EXPECT_TRUE(written.contains("\r\nADR:;;Plain 1;Town;;;\r\n")) << written.constData();
    EXPECT_FALSE(written.contains("WORK;2")) << written.constData();
}

/// The contact's named properties of the address set by their number, as the dump names them.
QJsonObject addressSetValues(const QJsonObject& folder)
{
    const QJsonObject names = folder[u"names"_qs].toObject();
    QJsonObject found;
    const QJsonObject properties = folder[u"messages"_qs].toArray()[0][u"properties"_qs].toObject();
    for (auto property = properties.begin(); property != properties.end(); ++property) {
        const QString name = names.value(property.key().left(4)).toString();
        if (name.startsWith(kAddressSet + u'#'))
            found[name.section(u'#', 1)] = property.value();
    }
    return found;
}

TEST_F(ContactsTest, TheProfessionManagerAndOnlineAddressesAreKeptOneEachAndClearedWhenEmptied)
{
    start();
    ASSERT_EQ(write(kCon, kAdd,
                    card("N:Lindqvist;Ada\r\nROLE:Lens grinder\r\nX-MANAGER:Ines Vale\r\n"
                         "IMPP;X-SERVICE-TYPE=Jabber;TYPE=HOME:xmpp:ada@chat.example\r\n"
                         "IMPP;2:aim:AdaL\r\nFBURL:https://cal.example/ada/free\r\n")),
              0);
    const QJsonObject folder = dump(u"Contacts"_qs);
    const QJsonObject properties = folder[u"messages"_qs][0][u"properties"_qs].toObject();
    EXPECT_EQ(properties.value(u"3A46001F").toString(), u"Lens grinder"_qs);
    EXPECT_EQ(properties.value(u"3A4E001F").toString(), u"Ines Vale"_qs);
    const QJsonObject named = addressSetValues(folder);
    // The instant-messaging address and the free/busy address of the address set.
    EXPECT_EQ(named.value(u"32866"_qs).toString(), u"xmpp:ada@chat.example"_qs);
    EXPECT_EQ(named.value(u"32984"_qs).toString(), u"https://cal.example/ada/free"_qs);
    for (const char* line : {"ROLE:Lens grinder", "X-MANAGER:Ines Vale",
                             "IMPP:xmpp:ada@chat.example", "FBURL:https://cal.example/ada/free"})
        EXPECT_TRUE(written.contains(QByteArray(line) + "\r\n")) << line << "\n"
                                                                 << written.constData();
    EXPECT_FALSE(written.contains("aim:AdaL")) << written.constData();

    const QString uid = uidsOf(written).value(0);
    ASSERT_FALSE(uid.isEmpty());
    ASSERT_EQ(write(kCon, kReplace,
                    card("UID:" + uid.toLatin1() + "\r\nN:Lindqvist;Ada\r\nROLE:\r\nIMPP:\r\n")),
              0);
    EXPECT_FALSE(written.contains("ROLE")) << written.constData();
    EXPECT_FALSE(written.contains("IMPP")) << written.constData();
    EXPECT_TRUE(written.contains("X-MANAGER:Ines Vale\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("FBURL:https://cal.example/ada/free\r\n")) << written.constData();
}

TEST_F(ContactsTest, AnAmendOfTheNoteLeavesTheFilingAndTheEmailListAsTheUserMadeThem)
{
    // A contact made in Outlook's own window, filed as its user chose, with no list of the
    // slots that hold an e-mail address.
    const QByteArray uid =
        readMadeInOutlook({{u"001A001F"_qs, u"IPM.Contact"_qs},
                           {u"3A11001F"_qs, u"Doe"_qs},
                           {u"3A06001F"_qs, u"John"_qs},
                           {u"3001001F"_qs, u"Mr. John Doe"_qs},
                           {kAddressSet + u"#32773/001F"_qs, u"Doe, Mr. John"_qs},
                           {kAddressSet + u"#32899/001F"_qs, u"john@example.org"_qs}});
    ASSERT_FALSE(uid.isEmpty());

    ASSERT_EQ(write(kCon, kReplace, card("UID:" + uid + "\r\nNOTE:Changed\r\n")), 0);
    const QJsonObject values = addressSetValues(dump(u"Contacts"_qs));
    EXPECT_EQ(values.value(u"32773"_qs).toString(), u"Doe, Mr. John"_qs);
    EXPECT_FALSE(values.contains(u"32774"_qs));
    EXPECT_FALSE(values.contains(u"32809"_qs));
    EXPECT_FALSE(values.contains(u"32808"_qs));
}

/// The contact's display name, subject and filing name, a line each.
std::string shownNames(const QJsonObject& folder)
{
    const QJsonObject properties = folder[u"messages"_qs].toArray()[0][u"properties"_qs].toObject();
    return (properties.value(u"3001001F").toString() + u'\n'
            + properties.value(u"0037001F").toString() + u'\n'
            + addressSetValues(folder).value(u"32773"_qs).toString())
        .toStdString();
}

TEST_F(ContactsTest, TheUsersOwnDisplayNameAndFilingStayUntilTheCardChangesAPartOfTheName)
{
    // Named in Outlook's own window as its user likes to see and file the contact.
    const QByteArray uid =
        readMadeInOutlook({{u"001A001F"_qs, u"IPM.Contact"_qs},
                           {u"3A11001F"_qs, u"Doe"_qs},
                           {u"3A06001F"_qs, u"John"_qs},
                           {u"3A16001F"_qs, u"Harbour Desk"_qs},
                           {u"3001001F"_qs, u"Mr. John Doe"_qs},
                           {u"0037001F"_qs, u"Mr. John Doe"_qs},
                           {kAddressSet + u"#32773/001F"_qs, u"Doe, Mr. John"_qs},
                           {u"3A09001F"_qs, u"555 0100"_qs}});
    ASSERT_FALSE(uid.isEmpty());

    // Cards that give the name and the company as the contact holds them, with a new number.
    const std::string own = "Mr. John Doe\nMr. John Doe\nDoe, Mr. John";
    const char* const sameName[] = {
        "N:Doe;John\r\nTEL;HOME:555 0101\r\n",
        "N:Doe;John;;;\r\nORG:Harbour Desk\r\nTEL;HOME:555 0102\r\n",
        "N:Doe;John; ; ; \r\nTEL;HOME:555 0103\r\nEMAIL:john@example.org\r\n",
    };
    for (const char* lines : sameName) {
        SCOPED_TRACE(lines);
        ASSERT_EQ(write(kCon, kReplace, card("UID:" + uid + "\r\n" + lines)), 0);
        EXPECT_EQ(shownNames(dump(u"Contacts"_qs)), own);
    }
    EXPECT_TRUE(written.contains("TEL;HOME:555 0103")) << written.constData();
    // The e-mail address is shown under the user's name.
    EXPECT_EQ(addressSetValues(dump(u"Contacts"_qs)).value(u"32896"_qs).toString().toStdString(),
              "Mr. John Doe (john@example.org)");

    // A card that changes a part makes both again from the name, as the phone gives it.
    const struct
    {
        const char* lines;
        std::string names;
    } changes[] = {
        {"N:Doe;John;;Dr.;\r\n", "John Doe\nJohn Doe\nDoe, John"},
        {"N:Doe;Johnny;;Dr.;\r\n", "Johnny Doe\nJohnny Doe\nDoe, Johnny"},
        {"N:Doe;Johnny;Q.;Dr.;\r\n", "Johnny Q. Doe\nJohnny Q. Doe\nDoe, Johnny"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.lines);
        ASSERT_EQ(write(kCon, kReplace, card("UID:" + uid + "\r\n" + change.lines)), 0);
        EXPECT_EQ(shownNames(dump(u"Contacts"_qs)), change.names);
    }
}

TEST_F(ContactsTest, AContactWithADisplayNameAndNoSubjectGetsItsDisplayNameAsItsSubject)
{
    const QByteArray uid = readMadeInOutlook({{u"001A001F"_qs, u"IPM.Contact"_qs},
                                              {u"3A11001F"_qs, u"Doe"_qs},
                                              {u"3A06001F"_qs, u"John"_qs},
                                              {u"3001001F"_qs, u"Mr. John Doe"_qs}});
    ASSERT_FALSE(uid.isEmpty());
    ASSERT_EQ(write(kCon, kReplace, card("UID:" + uid + "\r\nN:Doe;John\r\n")), 0);
    EXPECT_EQ(shownNames(dump(u"Contacts"_qs)), "Mr. John Doe\nMr. John Doe\nDoe, John");
}

TEST_F(ContactsTest, AContactWithoutADisplayNameGetsOneMadeOfItsNameFromACardThatGivesIt)
{
    const QByteArray uid = readMadeInOutlook({{u"001A001F"_qs, u"IPM.Contact"_qs},
                                              {u"3A11001F"_qs, u"Roe"_qs},
                                              {u"3A06001F"_qs, u"Jane"_qs}});
    ASSERT_FALSE(uid.isEmpty());
    ASSERT_EQ(write(kCon, kReplace, card("UID:" + uid + "\r\nN:Roe;Jane\r\nTEL;CELL:555 0200\r\n")),
              0);
    EXPECT_EQ(shownNames(dump(u"Contacts"_qs)), "Jane Roe\nJane Roe\nRoe, Jane");
}

TEST_F(ContactsTest, SeededContactsAreReadByTheIndependentReader)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--contacts"_qs, u"5"_qs}));
    start();
    ASSERT_EQ(readPass(kCon, 0), 0);
    EXPECT_EQ(readUids().size(), 5);
    const QJsonArray cards = parsedCardsByVobject(read);
    ASSERT_EQ(cards.size(), 5);
    const QJsonArray stored = messages(u"Contacts"_qs);
    for (const QJsonValue& stored : stored) {
        const QString surname = stored[u"properties"_qs][u"3A11001F"_qs].toString();
        const auto found = std::find_if(cards.begin(), cards.end(), [&](const QJsonValue& card) {
            return valuesOf(card, u"N"_qs).value(0).contains(surname);
        });
        EXPECT_NE(found, cards.end()) << surname.toStdString();
    }
}

/// The PC's zone for the whole of a test, from before the engine starts.
class BirthdayTest : public ContactsTest, public testing::WithParamInterface<const char*>
{
protected:
    const support::PcZone m_zone{GetParam()};
};

/// A birthday is a day, whatever the PC's clock does: written and read again on a day of summer
/// and of winter time and on each day on which the clock changes, west or east of UTC, it is the
/// day that it was, as python3-vobject reads it.
TEST_P(BirthdayTest, IsItsDayOnEitherSideOfAChangeOfTheClock)
{
    QStringList days = {u"19800115"_qs, u"19800715"_qs, u"20210314"_qs, u"20211107"_qs,
                        u"20210328"_qs, u"20211031"_qs, u"20210404"_qs, u"20211003"_qs};
    start();
    for (const QString& day : days) {
        ASSERT_EQ(write(kCon, kAdd,
                        card("N:Day;" + day.toLatin1() + "\r\nBDAY:" + day.toLatin1() + "\r\n")),
                  0);
    }
    ASSERT_EQ(readPass(kCon, 0), 0);
    QStringList read;
    for (const QJsonValue back : parsedCardsByVobject(this->read))
        read << valuesOf(back, u"BDAY"_qs);
    read.sort();
    days.sort();
    EXPECT_EQ(read, days) << this->read.constData();
}

INSTANTIATE_TEST_SUITE_P(Zones, BirthdayTest,
                         testing::Values("America/Los_Angeles", "Europe/Berlin",
                                         "Australia/Sydney"));

/// A day of a past year whose summer time the zone's rules of today place otherwise: New York's
/// of 2006 ended on 29 October, where today's rules end it in November; Sydney kept none in 1961;
/// Moscow kept +4 all year in 2012, where it keeps +3 today; Phoenix kept summer time in 1967
/// alone.
struct PastYearDay
{
    const char* zone;
    QString day;
    /// Its midnight in UTC by the zone's rules of that year.
    QString byHistory;
    /// Its midnight in UTC by the zone's rules of today.
    QString byToday;
};

std::ostream& operator<<(std::ostream& out, const PastYearDay& given)
{
    return out << given.zone << " " << given.day.toStdString();
}

class PastYearsBirthdayTest : public ContactsTest, public testing::WithParamInterface<PastYearDay>
{
protected:
    const support::PcZone m_zone{GetParam().zone};

    /// The stored birthdays of the contacts of that surname.
    QStringList storedBirthdays(const QString& surname)
    {
        QStringList stored;
        for (const QJsonValue message : messages(u"Contacts"_qs)) {
            if (message[u"properties"_qs][u"3A11001F"_qs].toString() == surname)
                stored << message[u"properties"_qs][u"3A420040"_qs].toString().left(19);
        }
        return stored;
    }
};

/// Outlook keeps a day as the PC's midnight in UTC by the zone's rules of the day's year: a
/// birthday typed so is read as that day, one written is stored so, and one that a profile holds
/// from its midnight by today's rules is read as its day too, not as the day before or after.
TEST_P(PastYearsBirthdayTest, IsTheDayThatOutlookShows)
{
    const PastYearDay& given = GetParam();
    ASSERT_TRUE(madeInOutlook({{u"001A001F"_qs, u"IPM.Contact"_qs},
                               {u"3A11001F"_qs, u"Typed"_qs},
                               {u"3A420040"_qs, given.byHistory + u".0000000Z"_qs}}));
    ASSERT_TRUE(madeInOutlook({{u"001A001F"_qs, u"IPM.Contact"_qs},
                               {u"3A11001F"_qs, u"Kept"_qs},
                               {u"3A420040"_qs, given.byToday + u".0000000Z"_qs}}));
    start();
    ASSERT_EQ(readPass(kCon, 0), 0);
    const QJsonArray cards = parsedCardsByVobject(read);
    ASSERT_EQ(cards.size(), 2);
    for (const QJsonValue card : cards)
        EXPECT_EQ(valuesOf(card, u"BDAY"_qs), QStringList{given.day}) << read.constData();

    ASSERT_EQ(write(kCon, kAdd, card("N:Written;Day\r\nBDAY:" + given.day.toLatin1() + "\r\n")), 0);
    EXPECT_EQ(storedBirthdays(u"Written"_qs), QStringList{given.byHistory});
    EXPECT_EQ(valuesOf(parsedCardsByVobject(written).at(0), u"BDAY"_qs), QStringList{given.day});
}

INSTANTIATE_TEST_SUITE_P(
    Zones, PastYearsBirthdayTest,
    testing::Values(PastYearDay{"America/New_York", u"20061101"_qs, u"2006-11-01T05:00:00"_qs,
                                u"2006-11-01T04:00:00"_qs},
                    PastYearDay{"Australia/Sydney", u"19610228"_qs, u"1961-02-27T14:00:00"_qs,
                                u"1961-02-27T13:00:00"_qs},
                    PastYearDay{"Europe/Moscow", u"20120615"_qs, u"2012-06-14T20:00:00"_qs,
                                u"2012-06-14T21:00:00"_qs},
                    PastYearDay{"America/Phoenix", u"19670715"_qs, u"1967-07-15T06:00:00"_qs,
                                u"1967-07-15T07:00:00"_qs}));

} // namespace
} // namespace outlooktest
