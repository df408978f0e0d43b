/*
 * Follows contacts through two conversions, to and from the phone's field records and to and from
 * vCard text, and checks that nothing is lost on the way. Records are built by hand, read into a
 * CContactItem, written out with ToContactData and given back with ReleaseContactData once their
 * contents have been compared. The vCard tests share a fixture that holds the Versit API, and use
 * the Python module vobject as a second reader and writer, so that an error made alike in both
 * directions still shows. The last tests cover failed reads and writes and the naming of temporary
 * files.
 */
#include "phone/api/conversions.h"
#include "phone/apiscope.h"
#include "platform/folders.h"
#include "rostik/model/contact/contactitem.h"
#include "support/files.h"
#include "support/filesizelimit.h"
#include "support/process.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace phone::field;

QByteArray jpegPicture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

/// A contact as the phone would give it, with every field that the view never shows.
struct PhoneRecord
{
    // Members are initialised in the order of their declaration, and later ones point into earlier
    // ones, so the order must stay. A copy of the struct would still point into the one it was
    // made from.
    phone::CA_DATE_RECORD anniversary{.year = 2001, .month = 2, .day = 3, .reserved1 = 7};
    char16_t format[4] = u"JPG";
    QByteArray pictureBytes = jpegPicture();
    // The record only points at the bytes, so pictureBytes must stay unchanged for as long as the
    // record is in use.
    phone::PictureRecord picture{.format = format,
                                 .dataLength = std::uint32_t(pictureBytes.size()),
                                 .data = reinterpret_cast<std::uint8_t*>(pictureBytes.data())};
    char16_t address[6] = u"skype";
    phone::ImppRecord impp{.first = 11, .second = 12, .address = address};
    // Only the anniversary gets a source, which the test expects to find again after writing.
    phone::CA_FIELD_RECORD personal[2] = {
        {.source = 9, .category = 1, .subType = kAnniversary, .value = {.date = &anniversary}},
        {.category = 1, .subType = kThumbnail, .value = {.picture = &picture}}};
    // The sub type tells which member of value is meant, so each entry fills the matching one:
    // number for the raw values, text for the marker, impp for the messaging address.
    phone::CA_FIELD_RECORD general[4] = {
        {.category = 4, .subType = kFirstRawValue, .value = {.number = 0x1234}},
        {.category = 4, .subType = kMarker, .value = {.text = nullptr}},
        {.category = 4, .subType = kInstantMessaging, .value = {.impp = &impp}},
        {.category = 4, .subType = kSecondRawValue, .value = {.number = 0xFFFFFFFF}}};
    // The counts must match the lengths of the arrays above. Numbers and addresses keep their
    // defaults.
    phone::CA_DATA_CONTACT record{.personalCount = 2,
                                  .personalFields = personal,
                                  .generalCount = 4,
                                  .generalFields = general};
};

// The sub type must be present among the first count fields, because the result of the search is
// dereferenced without a check. The reference points into the array and ends with it.
const phone::CA_FIELD_RECORD& fieldOf(const phone::CA_FIELD_RECORD* fields, std::size_t count,
                                      std::uint32_t subType)
{
    return *std::find_if(fields, fields + count,
                         [&](const auto& field) { return field.subType == subType; });
}

TEST(ContactRecords, CarryWhatTheViewDoesNotShowUnchanged)
{
    const PhoneRecord read;
    const CContactItem contact({}, read.record);
    phone::CA_DATA_CONTACT written;
    ASSERT_TRUE(contact.ToContactData(written));

    const auto& general = written.generalFields;
    EXPECT_EQ(fieldOf(general, 4, kFirstRawValue).value.number, 0x1234u);
    EXPECT_EQ(fieldOf(general, 4, kSecondRawValue).value.number, 0xFFFFFFFFu);
    // The marker went in with a null text and is expected to read as an empty one; what matters is
    // that the field is still there.
    EXPECT_EQ(phone::fromWide(fieldOf(general, 4, kMarker).value.text), "");
    const phone::ImppRecord& impp = *fieldOf(general, 4, kInstantMessaging).value.impp;
    EXPECT_EQ(impp.first, 11u);
    EXPECT_EQ(impp.second, 12u);
    EXPECT_EQ(phone::fromWide(impp.address), "skype");

    const auto& anniversary = fieldOf(written.personalFields, 2, kAnniversary);
    EXPECT_EQ(*anniversary.value.date, read.anniversary);
    EXPECT_EQ(anniversary.source, 9u);
    const phone::PictureRecord& picture =
        *fieldOf(written.personalFields, 2, kThumbnail).value.picture;
    // The picture came with the format "JPG" but is written with none; only its bytes are carried
    // over.
    EXPECT_EQ(picture.format, nullptr);
    EXPECT_EQ(phone::fromBytes(picture.data, picture.dataLength), read.pictureBytes);
    // The comparisons above read through pointers held by written, so they have to come before the
    // release, which also resets the array pointer.
    CContactItem::ReleaseContactData(written);
    EXPECT_EQ(written.personalFields, nullptr);
}

TEST(ContactRecords, WriteEveryAddressPartAndNoEmptyArrays)
{
    CContactItem contact;
    phone::CA_DATA_CONTACT empty;
    ASSERT_TRUE(contact.ToContactData(empty));
    EXPECT_EQ(empty.personalCount + empty.numberCount + empty.addressCount + empty.generalCount, 0);
    // With nothing to write the arrays stay null instead of being allocated with no entries, so
    // this record needs no release here.
    EXPECT_EQ(empty.personalFields, nullptr);
    EXPECT_EQ(empty.generalFields, nullptr);

    contact.SetPostalAddressParts(kHomeAddress, {}, {}, {}, "City", {}, {}, {});
    phone::CA_DATA_CONTACT written;
    ASSERT_TRUE(contact.ToContactData(written));
    const phone::PostalAddressRecord& address = *written.addressFields[0].value.postalAddress;
    // Only the city was given. The other six parts must be empty strings and not null pointers;
    // the ASSERT keeps the next line from dereferencing null.
    for (const char16_t* part : {address.poBox, address.street, address.postalCode, address.state,
                                 address.country, address.extension}) {
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(*part, u'\0');
    }
    EXPECT_EQ(phone::fromWide(address.city), "City");
    CContactItem::ReleaseContactData(written);
}

TEST(ContactRecords, ARecordOfTheWrongSizeGivesOnlyTheUid)
{
    PhoneRecord read;
    // The arrays stay filled and only the stated size is wrong, so an empty contact proves that
    // none of them was read. The uid arrives through the separate first argument and is kept.
    read.record.size = 32;
    const std::uint8_t uid[] = {5};
    const CContactItem contact({.uidLength = 1, .uid = uid}, read.record);
    EXPECT_TRUE(contact.IsEmpty());
    EXPECT_TRUE(contact.HasUid());
}

TEST(ContactRecords, RefuseACategoryThatARecordCannotCount)
{
    // All 255 entries share one sub type. That one more number is enough for a refusal shows that
    // duplicates are kept as entries of their own and not merged.
    std::vector<phone::CA_FIELD_RECORD> numbers(
        255,
        {.category = 2, .subType = kGeneralPhone, .value = {.text = const_cast<char16_t*>(u"1")}});
    CContactItem contact({}, {.numberCount = 255, .numberFields = numbers.data()});
    phone::CA_DATA_CONTACT written;
    ASSERT_TRUE(contact.ToContactData(written));
    CContactItem::ReleaseContactData(written);

    CContactItem more({}, {.numberCount = 255, .numberFields = numbers.data()});
    more.SetHomePhone("2"); // the 256th number
    // 255 numbers were written, 256 are refused as a whole rather than cut short. A refusal leaves
    // no array behind, so no release follows.
    EXPECT_FALSE(more.ToContactData(written));
    EXPECT_EQ(written.numberFields, nullptr);
    QByteArray text;
    EXPECT_FALSE(more.ToVersit(text));
}

class VCard : public testing::Test
{
protected:
    // Runs the script with vobject imported; the arguments start at sys.argv[1]. A script that
    // fails is recorded as a test failure, but the test goes on with whatever was printed.
    static QByteArray python(const QString& script, const QStringList& arguments)
    {
        const auto result = support::runPython("import sys, vobject\n" + script, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.errors.constData();
        return result.output;
    }

    // GoogleTest builds a new fixture for each test, so this scope lives exactly as long as one
    // test.
    phone::ApiScope versit{phone::Api::Versit};
};

/// Every field that the view shows or edits, each with a text of its own.
CContactItem everyField()
{
    CContactItem contact;
    // Each text ends in its sub type, as in "Näme2" for the first name, so two swapped fields
    // cannot pass as equal. The umlaut checks text outside ASCII.
    for (const std::uint32_t subType :
         {kFirstName, kMiddleName, kLastName, kTitle, kSuffix, kCompany, kJobTitle,
          kFirstNamePronunciation, kLastNamePronunciation})
        contact.SetField(1, subType, u"Näme%1"_qs.arg(subType));
    for (const std::uint32_t subType :
         {kGeneralPhone, kHomePhone, kBusinessPhone, kGeneralMobile, kHomeMobile, kBusinessMobile,
          kGeneralFax, kHomeFax, kBusinessFax, kGeneralVideoCall, kHomeVideoCall,
          kBusinessVideoCall, kGeneralVoipAddress, kHomeVoipAddress, kBusinessVoipAddress})
        contact.SetField(2, subType, u"+358%1"_qs.arg(subType));
    for (const std::uint32_t subType :
         {kGeneralEmail, kHomeEmail, kBusinessEmail, kGeneralWebAddress, kHomeWebAddress,
          kBusinessWebAddress, kPushToTalk, kSipAddress, kShareView})
        contact.SetField(3, subType, u"a%1@example.com"_qs.arg(subType));
    for (const std::uint32_t subType : {kGeneralAddress, kBusinessAddress, kHomeAddress}) {
        const QString n = QString::number(subType);
        // Semicolons and commas separate values in a vCard, and a line break ends a property, so
        // these parts survive only if the writer escapes them and the reader undoes it.
        contact.SetPostalAddress(subType, CPostalAddress("Box " + n, "Street " + n + "\rFloor 2",
                                                         "0" + n, "City;" + n, "State," + n,
                                                         "Country " + n, "Ext " + n));
    }
    contact.SetNotes("Line one\rLine two: \"quoted\"");
    contact.SetUserId("user-1");
    contact.SetBirthday(QDate(1980, 12, 24));
    // Differs from what the name parts would give, so a name rebuilt from them would be noticed.
    contact.SetField(1, kFormattedName, "Dr Formatted");
    return contact;
}

void expectSameFields(const CContactItem& read, const CContactItem& written)
{
    // The loops walk only the fields of written, so an extra field in read would go unseen without
    // comparing the sizes.
    EXPECT_EQ(read.personalFields().size(), written.personalFields().size());
    for (const auto& [subType, field] : written.personalFields()) {
        // Each kind of value is compared for each field; where a field lacks one, both sides
        // should give the same empty value.
        const CDataItem other = read.GetField(1, subType);
        EXPECT_EQ(other.text(), field.text()) << subType;
        EXPECT_EQ(other.date().toDateTime(), field.date().toDateTime()) << subType;
        EXPECT_EQ(other.picture().bytes(), field.picture().bytes()) << subType;
    }
    for (const std::uint32_t category : {2u, 3u, 4u}) {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(read.fields(category)->size(), written.fields(category)->size()) << category;
        // Raw values and messaging identities are not compared here;
        // CarriesTheFieldsThatTheViewDoesNotShow looks at those.
        for (const auto& [subType, field] : *written.fields(category)) {
            const CDataItem other = read.GetField(category, subType);
            EXPECT_EQ(other.text(), field.text()) << subType;
            EXPECT_EQ(other.postalAddress(), field.postalAddress()) << subType;
        }
    }
}

TEST_F(VCard, RoundTripsTheWholeCatalogueAndThePicture)
{
    CContactItem contact = everyField();
    contact.SetThumbnail(QPixmap::fromImage(QImage(20, 10, QImage::Format_RGB32)));
    QByteArray text;
    ASSERT_TRUE(contact.ToVersit(text));

    CContactItem read;
    const std::uint8_t uid[] = {1};
    // The uid is set only to see it go: a contact read from a card must not keep the identity it
    // had before.
    read.SetUid(CUid(1, uid));
    ASSERT_TRUE(read.FromVersit(text));
    EXPECT_FALSE(read.HasUid());
    expectSameFields(read, contact);
}

TEST_F(VCard, CarriesTheFieldsThatTheViewDoesNotShow)
{
    const PhoneRecord phoneRecord;
    CContactItem contact({}, phoneRecord.record);
    contact.SetGeneralMobile("555");
    // The default number repeats the mobile number, and through that match it is later traced to
    // kGeneralMobile. The preferred number 777 matches no other field and is expected back as the
    // general phone.
    contact.SetField(2, kDefaultNumber, "555");
    contact.SetField(2, kPreferredPhone, "777");
    QByteArray text;
    ASSERT_TRUE(contact.ToVersit(text));
    CContactItem read;
    ASSERT_TRUE(read.FromVersit(text));

    EXPECT_EQ(read.GetField(1, kAnniversary).date().toDateTime().date(), QDate(2001, 2, 3));
    EXPECT_EQ(read.GetField(4, kFirstRawValue).rawValue(), 0x1234u);
    EXPECT_EQ(read.GetField(4, kSecondRawValue).rawValue(), 0xFFFFFFFFu);
    // The marker has no text to compare, so its presence is counted.
    EXPECT_EQ(read.fields(4)->count(kMarker), 1u);
    const CImppIdentity identity = read.GetField(4, kInstantMessaging).identity();
    EXPECT_EQ(identity.first(), 11u);
    EXPECT_EQ(identity.second(), 12u);
    EXPECT_EQ(identity.address(), "skype");
    EXPECT_EQ(read.GetField(2, kDefaultNumber).text(), "555");
    EXPECT_TRUE(read.HasDefaultNumber());
    EXPECT_EQ(read.DefaultNumberSubType(), kGeneralMobile);
    EXPECT_EQ(read.GetGeneralPhone(), "777");
}

TEST_F(VCard, AnIndependentReaderAgrees)
{
    CContactItem contact = everyField();
    contact.SetThumbnail(QPixmap::fromImage(QImage(20, 10, QImage::Format_RGB32)));
    const QString path = support::writeFile("out/card.vcf", {});
    ASSERT_TRUE(contact.SaveVCardFile(path, nullptr));

    // Line breaks in the note are printed as "|" to keep it on one line. Sorting the numbers as
    // text makes the first one independent of their order in the card.
    const QByteArray seen = python(
        "card = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())\n"
        "print(card.n.value.given, card.n.value.family, card.note.value.replace('\\n', '|'))\n"
        "print(sorted(t.value for t in card.tel_list)[0], card.photo.value[:2].hex())\n"
        "print(card.adr.value.city)",
        {path});
    // ffd8 are the two bytes that open a JPEG file. "City;256" shows that the other reader takes
    // the escaped semicolon as part of the city and not as a separator.
    EXPECT_EQ(seen, "Näme2 Näme4 Line one|Line two: \"quoted\"\n+35832 ffd8\nCity;256\n");
}

TEST_F(VCard, ReadsCardsOfOtherWriters)
{
    const QByteArray written = python("card = vobject.vCard()\n"
                                      "card.add('n').value = vobject.vcard.Name('Lee', 'Ann')\n"
                                      "card.add('fn').value = 'Ann Lee'\n"
                                      "tel = card.add('tel')\n"
                                      "tel.value = '+1555'\n"
                                      "tel.type_param = 'CELL'\n"
                                      "card.add('email').value = 'ann@example.com'\n"
                                      "sys.stdout.write(card.serialize())",
                                      {});
    CContactItem fromThree;
    ASSERT_TRUE(fromThree.FromVersit(written));
    EXPECT_EQ(fromThree.GetDisplayName(), "Ann Lee");
    EXPECT_EQ(fromThree.GetGeneralMobile(), "+1555");
    EXPECT_EQ(fromThree.GetGeneralEmail(), "ann@example.com");

    CContactItem fromTwo;
    // Version 2.1 allows bare parameters such as HOME. In the note, =C3=A4 is the UTF-8 form of ä,
    // and =0D=0A is a line break that the contact stores as a single \r.
    ASSERT_TRUE(
        fromTwo.FromVersit("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Virtanen;Matti\r\n"
                           "TEL;HOME;CELL:+35840\r\n"
                           "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:K=C3=A4ynti=0D=0A2\r\n"
                           "END:VCARD\r\n"));
    EXPECT_EQ(fromTwo.GetDisplayName(), "Matti Virtanen");
    EXPECT_EQ(fromTwo.GetHomeMobile(), "+35840");
    EXPECT_EQ(fromTwo.GetNotes(), "Käynti\r2");
}

TEST_F(VCard, ReadsPicturesOfOtherWriters)
{
    const QByteArray jpeg = jpegPicture();
    const QString path = support::writeFile("in/picture.jpg", jpeg);
    const QByteArray three = python("card = vobject.vCard()\n"
                                    "card.add('n').value = vobject.vcard.Name('Lee', 'Ann')\n"
                                    "card.add('fn').value = 'Ann Lee'\n"
                                    "photo = card.add('photo')\n"
                                    "photo.encoding_param = 'b'\n"
                                    "photo.type_param = 'JPEG'\n"
                                    "photo.value = open(sys.argv[1], 'rb').read()\n"
                                    "sys.stdout.write(card.serialize())",
                                    {path});
    CContactItem fromThree;
    ASSERT_TRUE(fromThree.FromVersit(three));
    EXPECT_EQ(fromThree.GetField(1, kThumbnail).picture().bytes(), jpeg);

    // Version 2.1 breaks its Base64 into indented lines and ends it with an empty one.
    QByteArray two =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n";
    const QByteArray base64 = jpeg.toBase64();
    // Cuts the text into pieces of 64 characters, the last one shorter: 150 characters would give
    // 64, 64 and 22. The reader must drop the indents and breaks to get the same bytes.
    for (qsizetype start = 0; start < base64.size(); start += 64)
        two += "  " + base64.mid(start, 64) + "\r\n";
    two += "\r\nEND:VCARD\r\n";
    CContactItem fromTwo;
    ASSERT_TRUE(fromTwo.FromVersit(two));
    EXPECT_EQ(fromTwo.GetField(1, kThumbnail).picture().bytes(), jpeg);
    // Equal bytes alone would not show that the picture can also be decoded.
    EXPECT_FALSE(fromTwo.GetThumbnail().isNull());
}

TEST_F(VCard, FailuresLeaveTheContactAndReportThemselves)
{
    CContactItem contact;
    contact.SetFirstName("Kept");
    // Neither empty input, nor junk, nor a missing file may touch the name set above.
    EXPECT_FALSE(contact.FromVersit({}));
    EXPECT_FALSE(contact.FromVersit("junk"));
    // The file itself is not needed; writing it creates the folder whose path is used from here
    // on.
    const QString folder = QFileInfo(support::writeFile("folder/x", {})).path();
    EXPECT_FALSE(contact.LoadVCardFile(folder + "/missing.vcf"));
    EXPECT_EQ(contact.GetFirstName(), "Kept");

    // A folder cannot be opened as a file, so saving to its path has to fail.
    EXPECT_FALSE(contact.SaveVCardFile(folder, nullptr));

    // A disk that cannot hold the card keeps the file that was there.
    const QString saved = folder + "/kept.vcf";
    ASSERT_TRUE(contact.SaveVCardFile(saved, nullptr));
    // Read before the failing save, as the old content is what must still be there afterwards.
    const QByteArray before = support::readFile(saved);
    // Makes the new card far larger than the limit of 16 set below, and different from the saved
    // one.
    contact.SetFirstName(QString(300, u'x'));
    {
        // The block confines the limit to this one save.
        const support::FileSizeLimit full(16);
        EXPECT_FALSE(contact.SaveVCardFile(saved, nullptr));
    }
    EXPECT_EQ(support::readFile(saved), before);
}

TEST_F(VCard, NamesATemporaryCardAfterTheContact)
{
    CContactItem contact;
    contact.SetNotes("only a note");
    const QString plain = contact.WriteTempVCard();
    // A contact without a name falls back to "Contact". The next call finds that file in place and
    // takes "Contact(1)" instead of overwriting it.
    EXPECT_EQ(QFileInfo(plain).fileName(), "Contact.vcf");
    EXPECT_EQ(QFileInfo(contact.WriteTempVCard()).fileName(), "Contact(1).vcf");

    // A slash cannot be part of a file name, so this name falls back as well and gets the next
    // free number, 2.
    contact.SetFirstName("a/b");
    EXPECT_EQ(QFileInfo(contact.WriteTempVCard()).fileName(), "Contact(2).vcf");
    contact.SetFirstName("Ann");
    const QString named = contact.WriteTempVCard();
    EXPECT_EQ(QFileInfo(named).fileName(), "Ann.vcf");
    CContactItem read;
    EXPECT_TRUE(read.LoadVCardFile(named));
    EXPECT_EQ(read.GetNotes(), "only a note");

    // A card that cannot be written has no path.
    const QString temporary = platform::knownFolder(platform::Folder::Temporary);
    // Puts a plain file where the temporary folder was, so that no card can be created inside it.
    // The file is removed at the end to free the path again.
    ASSERT_TRUE(QDir(temporary).removeRecursively());
    support::writeFile(temporary, "not a folder");
    EXPECT_TRUE(contact.WriteTempVCard().isEmpty());
    QFile::remove(temporary);
}

} // namespace
