/*
 * Takes contacts out of the view into a CSV, text or vCard file, deletes them, imports the file
 * and expects the same fields back. Setup saves two contacts whose values are awkward for file
 * formats and records their fields as the originals. Export, delete and import each wait for their
 * visible result, so the tests can chain them in that order. The fields read back are sorted
 * before the comparison, because the list's order is not part of what is tested. The texts of
 * answered boxes gather in one shared list, which also shows when an export has finished.
 */
#include "rostik/model/contact/contactitem.h"
#include "rostik/plugin/viewfixture.h"
#include "support/printers.h"
#include "support/process.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

using testing::ElementsAre;

/// The phone's contacts as its own dump gives them, without their uids, in a fixed order.
QStringList phoneContacts(const support::VirtualPhone& phone)
{
    QStringList contacts;
    for (const QJsonValue row : phone.dump(u"contacts"_qs)) {
        // The uid names the record on the phone rather than its content, and contacts that were
        // deleted and imported again are new records. Sorting the compact texts takes the dump's
        // order out of the comparison too.
        QJsonObject contact = row.toObject();
        contact.remove(u"uid"_qs);
        contacts.append(QString::fromUtf8(QJsonDocument(contact).toJson(QJsonDocument::Compact)));
    }
    contacts.sort();
    return contacts;
}

/// Any kind of line break counts as the same.
QString lines(QString text)
{
    // The pair has to go first: were single returns replaced before it, "one\r\ntwo" would become
    // "one\n\ntwo" and count as having an empty line.
    text.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n').replace(QChar(0x2029), u'\n');
    return text;
}

/// The fields that the exports carry, as texts to compare.
QStringList fieldsOf(const CContactItem& contact)
{
    const CPostalAddress home = contact.GetHomeAddress();
    return {contact.GetFirstName(),
            contact.GetLastName(),
            contact.GetCompany(),
            contact.GetJobTitle(),
            lines(contact.GetNotes()),
            contact.GetGeneralMobile(),
            contact.GetBusinessPhone(),
            contact.GetGeneralEmail(),
            lines(home.street()),
            home.city(),
            home.postalCode(),
            contact.GetBirthday().toDateTime().date().toString(Qt::ISODate)};
}

class ImportExport : public ContactViewTest
{
protected:
    void SetUp() override
    {
        // Between them the two contacts hold quotes, a comma, Latin, Greek and Cyrillic letters,
        // and line breaks in the notes and the street, all of which a file format has to quote or
        // encode. Each also leaves fields empty that the other fills.
        CContactItem zoe;
        zoe.SetFirstName(u"Zoë"_qs);
        zoe.SetLastName(u"Ωmega"_qs);
        zoe.SetCompany(u"Say \"hi\" Ltd"_qs);
        zoe.SetNotes(u"line one\rline two"_qs);
        zoe.SetPostalAddressParts(258, {}, {}, u"Flat 2\rRose Street"_qs, u"Leith"_qs, {},
                                  u"EH6 1AA"_qs, {});
        zoe.SetGeneralMobile(u"+15550001"_qs);
        zoe.SetGeneralEmail(u"zoe@example.com"_qs);
        zoe.SetBirthday(QDate(1980, 5, 17));
        CContactItem ivan;
        ivan.SetFirstName(u"Иван"_qs);
        ivan.SetLastName(u"Петров"_qs);
        ivan.SetJobTitle(u"Boss, chief"_qs);
        ivan.SetBusinessPhone(u"123"_qs);
        for (CContactItem* contact : {&zoe, &ivan}) {
            ASSERT_EQ(contact->Save(phone->serial()), 0u);
            originals << fieldsOf(*contact);
        }
        // Lists of strings compare field by field, so this orders the contacts by first name and
        // then by the later fields, just as listed() does.
        std::sort(originals.begin(), originals.end());
        startWithContacts(2);
        ASSERT_TRUE(waitForIdle());
    }

    QList<QStringList> listed() const
    {
        QList<QStringList> fields;
        for (CContactItem* contact : listedContacts()) {
            fields << fieldsOf(*contact);
            // The items from listedContacts() belong to the caller, so each is deleted once its
            // fields are copied.
            delete contact;
        }
        std::sort(fields.begin(), fields.end());
        return fields;
    }

    void exportAllTo(const QString& path)
    {
        selectAll();
        // Both answers are set up before the slot runs, since the file dialog and the report come
        // up while the export is under way.
        answerFileDialog(path);
        answerBox(&boxes);
        // Boxes from earlier steps may already be in the list, so the end of this export is seen
        // as growth beyond this size, not as a fixed count.
        const qsizetype before = boxes.size();
        invoke("onExportContact");
        ASSERT_TRUE(support::waitUntil([&] { return boxes.size() > before; }));
        ASSERT_TRUE(QFile::exists(path));
    }

    void deleteAll()
    {
        selectAll();
        answerBox(&boxes, 0x4000); // Yes
        invoke("onButtonDelete");
        // The list has to be empty before an import, or its row count could not tell imported
        // contacts from old ones.
        ASSERT_TRUE(support::waitUntil([&] { return rowCount() == 0; }));
    }

    // The rows argument is the total the list should reach, not the number of contacts in the
    // file: one contact imported beside the two from the setup needs 3.
    void import(const QString& path, int rows)
    {
        answerBox(&boxes);
        ASSERT_TRUE(QMetaObject::invokeMethod(view(), "ImportContacts",
                                              Q_ARG(QList<QString>, QList<QString>{path})));
        ASSERT_TRUE(support::waitUntil([&] { return rowCount() == rows; }));
    }

    QTemporaryDir folder;
    QList<QStringList> originals;
    // Texts of the boxes answered so far, across all steps of a test; a test that checks one
    // step's report exactly has to clear the list first.
    QStringList boxes;
};

TEST_F(ImportExport, ACsvFileTakesEveryFieldToThePhoneAndBack)
{
    const QString path = folder.filePath(u"contacts.csv"_qs);
    exportAllTo(path);
    EXPECT_THAT(boxes, ElementsAre(u"2 contacts exported."_qs));

    const QByteArray bytes = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // The file begins with the UTF-16 little-endian byte order mark. Its two bytes are skipped
    // below, and the rest is halved to get the number of 16-bit units.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // One heading row and two contacts make three line ends. Since the count of bare "\n" is also
    // 3, each one belongs to a "\r\n", so the breaks inside the notes and the street are not
    // written as line feeds.
    EXPECT_EQ(text.count(u"\r\n"_qs), 3);
    EXPECT_EQ(text.count(u'\n'), 3);
    // An independent reader confirms the quoting: a comma or quote that was not quoted properly
    // would split a field and change a row's count of 56. The empty newline argument leaves the
    // line breaks for the csv module to interpret.
    const auto columns = support::runPython(
        u"import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], encoding='utf-16', newline='')))\n"
        "print(len(rows), *[len(row) for row in rows])\n"_qs,
        {path});
    EXPECT_EQ(columns.output.trimmed(), "3 56 56 56") << columns.errors.constData();

    deleteAll();
    import(path, 2);
    EXPECT_EQ(listed(), originals);
}

TEST_F(ImportExport, ATextFileTakesEveryFieldToThePhoneAndBack)
{
    const QString path = folder.filePath(u"contacts.txt"_qs);
    // Only the values are checked here, not the layout of the file, so the text format may change
    // as long as the import still reads it.
    exportAllTo(path);
    deleteAll();
    import(path, 2);
    EXPECT_EQ(listed(), originals);
}

TEST_F(ImportExport, AVCardFileOfManyContactsTakesThemAllToThePhoneAndBack)
{
    // With the two contacts from the setup these 18 make 20. The index goes into the names,
    // numbers, notes and streets, so contacts mixed up on the way cannot compare equal.
    for (int index = 0; index < 18; ++index) {
        CContactItem contact;
        contact.SetFirstName(u"Person %1"_qs.arg(index));
        contact.SetLastName(u"Nguyễn"_qs);
        contact.SetGeneralMobile(u"+1555%1"_qs.arg(1000 + index));
        contact.SetHomePhone(u"+44 20 %1"_qs.arg(7000 + index));
        contact.SetNotes(u"Met in spring\rNote %1 with ünïcode"_qs.arg(index));
        contact.SetPostalAddressParts(257, {}, {}, u"%1 Long Street"_qs.arg(index), u"Åbo"_qs, {},
                                      u"20100"_qs, {});
        // Indexes 0, 3, 6, 9, 12 and 15 get a picture, which gives the 6 photos counted in the
        // file below. Width and colour follow the index, so no two pictures are alike.
        if (index % 3 == 0) {
            QPixmap picture(16 + index, 12);
            picture.fill(QColor(index * 10, 200, 255 - index * 10));
            contact.SetThumbnail(picture);
        }
        ASSERT_EQ(contact.Save(phone->serial()), 0u);
        originals << fieldsOf(contact);
    }
    std::sort(originals.begin(), originals.end());
    // These contacts were saved straight to the phone while the view was already running, so it is
    // told to read again.
    invoke("onRefresh");
    ASSERT_TRUE(support::waitUntil([&] { return rowCount() == 20; }));
    ASSERT_TRUE(waitForIdle());
    // fieldsOf() leaves out the home phone and the picture, so whole records from the phone's dump
    // are kept for comparison as well.
    const QStringList before = phoneContacts(*phone);

    const QString path = folder.filePath(u"everyone.vcf"_qs);
    exportAllTo(path);
    EXPECT_THAT(boxes, ElementsAre(u"20 contacts exported."_qs));
    const auto read = support::runPython(u"import sys, vobject\n"
                                         "cards = list(vobject.readComponents(open(sys.argv[1])))\n"
                                         "print(len(cards), sum('photo' in card.contents "
                                         "for card in cards))\n"_qs,
                                         {path});
    EXPECT_EQ(read.output.trimmed(), "20 6") << read.errors.constData();

    deleteAll();
    // The export's report is still in the list, and the exact match below has to see the import's
    // report alone.
    boxes.clear();
    import(path, 20);
    EXPECT_THAT(boxes, ElementsAre(u"20 contacts imported successfully."_qs));
    EXPECT_EQ(listed(), originals);
    EXPECT_EQ(phoneContacts(*phone), before);
}

TEST_F(ImportExport, ATextFileWithoutAFinalEmptyLineKeepsItsLastValue)
{
    const QString path = folder.filePath(u"last.txt"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The last line has no label, so it continues the notes, and no line break follows it. The
    // value must come back as two lines, with "two" not lost at the end of the file.
    file.write("First name:\tAnn\r\nLast name:\tLee\r\nNotes:\tone\r\ntwo");
    // Closing flushes what QFile still holds in its buffer, so the import finds the whole text on
    // disk.
    file.close();
    import(path, 3);
    EXPECT_THAT(boxes, ElementsAre(u"1 contact imported successfully."_qs));
    // The checks in the loop run only for the contact named Ann; without this flag the test would
    // pass when no such contact is listed.
    bool found = false;
    for (CContactItem* contact : listedContacts()) {
        if (contact->GetFirstName() == u"Ann"_qs) {
            found = true;
            EXPECT_EQ(contact->GetLastName(), u"Lee"_qs);
            EXPECT_EQ(lines(contact->GetNotes()), u"one\ntwo"_qs);
        }
        delete contact;
    }
    EXPECT_TRUE(found);
}

} // namespace
