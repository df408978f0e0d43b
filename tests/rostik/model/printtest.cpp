/*
 * Runs one sample contact through the printed, CSV and text outputs of ContactPrinterDoc and
 * compares the words that come out. The printed form is rendered to a PDF and read back with the
 * pdftotext program, which must be installed, while the other two write to a QTextStream over a
 * string. The contact holds markup, quotes and several kinds of line break, so that each output
 * shows how it treats them.
 */
#include "platform/registry.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/printing/contactprinterdoc.h"
#include "support/files.h"
#include "support/process.h"

#include <QPrinter>
#include <QTextDocument>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

CContactItem sample()
{
    CContactItem contact;
    contact.SetFirstName("<b>x");
    contact.SetLastName("O'Neil & \"Sons\"");
    contact.SetGeneralMobile("+1555");
    contact.SetNotes("First\rSecond\r\rThird\n");
    contact.SetBirthday(QDate(1980, 12, 24));
    // 258 selects the address that is printed under the label "Home address:".
    contact.SetPostalAddress(
        258, CPostalAddress({}, "Main St 1\r\nFloor 2", "12345", "Turku", {}, "Finland", {}));
    return contact;
}

QString pdfText(QTextDocument& document)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Writing an empty file first yields a path in an existing folder, which the printer then
    // overwrites.
    const QString path = support::writeFile("print/contact.pdf", {});
    printer.setOutputFileName(path);
    document.print(&printer);
    // The final "-" sends the text to standard output, from where it is captured; -layout keeps
    // the columns in place.
    const auto text = support::run("pdftotext", {"-layout", path, "-"});
    EXPECT_EQ(text.exitCode, 0) << text.errors.constData();
    return QString::fromUtf8(text.output);
}

TEST(Printing, PrintsTheContactsTextAsItIs)
{
    // Set before the contact is added, since the date is expected in this format. The CSV and text
    // outputs below expect 1980-12-24 instead.
    platform::Registry::user().setValue(u"Control Panel\\International"_qs, u"sShortDate"_qs,
                                        u"dd.MM.yyyy"_qs);
    CContactItem contact = sample();
    ContactPrinterDoc doc(nullptr, ContactPrinterDoc::Print);
    doc.addContact(&contact);
    const QString text = pdfText(*doc.document());
    EXPECT_TRUE(text.contains("<b>x O'Neil & \"Sons\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("General mobile:"));
    EXPECT_TRUE(text.contains("+1555"));
    EXPECT_TRUE(text.contains("Home address:"));
    EXPECT_TRUE(text.contains("Floor 2"));
    EXPECT_TRUE(text.contains("24.12.1980")) << "the birthday in the user's short date format";
    EXPECT_FALSE(text.contains("Home city:")) << "print mode shows an address as one row";
}

TEST(Printing, LeavesOneGapBetweenGroupsOfRows)
{
    CContactItem contact;
    contact.SetFirstName("Ann");
    contact.SetGeneralMobile("555");
    ContactPrinterDoc doc(nullptr, ContactPrinterDoc::Print);
    doc.addContact(&contact);
    const QString text = doc.document()->toPlainText();
    // Three line breaks after "Ann" make two empty lines before the next group.
    EXPECT_TRUE(text.contains(u"First name:\nAnn\n\n\nGeneral mobile:\n555"_qs))
        << text.toStdString();
}

TEST(Printing, WritesCsvWithEveryLabelAndQuotedValues)
{
    CContactItem contact = sample();
    QString csv;
    QTextStream stream(&csv);
    ContactPrinterDoc(nullptr, ContactPrinterDoc::Csv).writeCsv(&contact, stream, true);
    // QTextStream buffers what it is given, so the string is complete only after a flush.
    stream.flush();
    const QStringList lines = csv.split(u'\n');
    // Header, row and the empty piece after the last line break. A line feed left inside the notes
    // or the street would raise the count.
    ASSERT_EQ(lines.size(), 3);
    // Splitting at the quotes between values leaves the opening quote on the first label and the
    // closing one on the last. The last piece is a lone quote, so the 56th label is empty.
    const QStringList header = lines[0].split(u"\",\""_qs);
    EXPECT_EQ(header.size(), 56);
    EXPECT_EQ(header[0], "\"Title");
    EXPECT_TRUE(header.contains("Home postal/ZIP code"));
    EXPECT_TRUE(header.contains("Birthday"));
    EXPECT_EQ(header.last(), "\"");
    EXPECT_TRUE(lines[1].contains("\"O'Neil & \"\"Sons\"\"\""));
    EXPECT_TRUE(lines[1].contains("\"1980-12-24\""));
    EXPECT_EQ(lines[1].count(u"\",\""_qs), 55);

    CContactItem empty;
    QString blank;
    QTextStream blankStream(&blank);
    ContactPrinterDoc(nullptr, ContactPrinterDoc::Csv).writeCsv(&empty, blankStream, false);
    blankStream.flush();
    EXPECT_EQ(blank, QStringList(56, u"\"\""_qs).join(u',') + u'\n');
}

TEST(Printing, WritesTextEntriesWithSingleLineBreaks)
{
    CContactItem contact = sample();
    QString text;
    QTextStream stream(&text);
    ContactPrinterDoc(nullptr, ContactPrinterDoc::Text).writeText(&contact, stream);
    stream.flush();
    EXPECT_TRUE(text.startsWith("First name:\t<b>x\n")) << text.toStdString();
    // The double \r in the notes shrinks to one break, and the final \n adds no empty line.
    EXPECT_TRUE(text.contains("Notes:\tFirst\nSecond\nThird\n"));
    EXPECT_TRUE(text.contains("Birthday:\t1980-12-24\n"));
    EXPECT_TRUE(text.contains("Home street:\tMain St 1\nFloor 2\n"));
    EXPECT_TRUE(text.contains("Home postal/ZIP code\t12345\n"));
    EXPECT_TRUE(text.endsWith("\n\n"));

    CContactItem empty;
    QString nothing;
    QTextStream emptyStream(&nothing);
    ContactPrinterDoc(nullptr, ContactPrinterDoc::Text).writeText(&empty, emptyStream);
    emptyStream.flush();
    // Without fields, only the line break that closes an entry remains.
    EXPECT_EQ(nothing, "\n");
}

} // namespace
