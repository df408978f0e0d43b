// Every field that `vphone import` names as one that the phone leaves out has a row of the phone
// in the table of fields, found by the table's own reader: the names that the import gives the
// corpus, and those of the values that the phone cannot read or keeps shorter and of a vNote,
// which the corpus does not hold.

#include "comparison.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace fidelity;

const QByteArray kUnreadableCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John;Q;Dr.;Jr.;Extra\r\nBDAY:99999-99-99\r\n"
    "X-ANNIVERSARY:garbage\r\nPHOTO;ENCODING=b;TYPE=PNG:!!!notbase64***\r\n"
    "PHOTO;VALUE=uri:https://example.org/john.png\r\nTEL;TYPE=CAR,HOME:+44 700 100\r\n"
    "ADR;TYPE=HOME:;;1 Main St;Town;;;;Eighth part\r\n"
    "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:Roe;Jane;;;\r\n"
    "BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-02\r\nEND:VCARD\r\n";

const QByteArray kUnreadableCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tests//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
    "DTSTART:20270112T090000Z\r\nDTEND:10270112T100000Z\r\nSUMMARY;LANGUAGE=de:Zurueck\r\n"
    "LOCATION;ALTREP=\"http://a.example\":Hall\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"
    "EXDATE:20270113T090000Z,garbage\r\nBEGIN:VALARM\r\nACTION:EMAIL\r\nTRIGGER:-PT1H\r\n"
    "SUMMARY:Mail\r\nATTENDEE:mailto:a@example.org\r\nDESCRIPTION:Text\r\n"
    "X-KAVREL-UNKNOWN:1\r\nEND:VALARM\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\n"
    "DTSTART:20270114T090000Z\r\nSUMMARY:Far\r\nBEGIN:VALARM\r\nACTION:AUDIO\r\n"
    "ATTACH:bell.wav\r\nTRIGGER:-P999999999W\r\nEND:VALARM\r\nEND:VEVENT\r\nBEGIN:VTODO\r\n"
    "UID:c\r\nDTSTART:20270115T090000Z\r\nDUE:20270114T090000Z\r\nSUMMARY:Backwards\r\n"
    "STATUS:CANCELLED\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";

const QByteArray kUnreadableClassic =
    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nTZ:+99:99\r\nDAYLIGHT:TRUE;+02;garbage;20271031T010000Z;;"
    "\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20270110T090000Z\r\nDTEND:garbage\r\nSUMMARY:Alarms\r\n"
    "AALARM:garbage;;;\r\nDALARM:rubbish;;;\r\nEND:VEVENT\r\nBEGIN:VTODO\r\nSUMMARY:Undue\r\n"
    "DTSTART:20270110T090000Z\r\nDUE:garbage\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";

const QByteArray kNote = "BEGIN:VNOTE\r\nVERSION:1.1\r\nSUMMARY:Shopping\r\n"
                         "BODY;LANGUAGE=en:Flour and eggs\r\nCATEGORIES:Home\r\nCLASS:PRIVATE\r\n"
                         "X-KAVREL-UNKNOWN:1\r\nEND:VNOTE\r\n";

/// Texts longer than a phone without SyncML keeps: a meeting's summary and place, a call's number.
QByteArray longTexts()
{
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:"
           + QByteArray("Review of the plans ").repeated(9)
           + "\r\nLOCATION:" + QByteArray("The great hall ").repeated(5)
           + "\r\nDTSTART:20270111T090000Z\r\nDTEND:20270111T093000Z\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nX-VELOAGENDAENTRYTYPE:CALL\r\nSUMMARY:Ring back\r\nDESCRIPTION:"
           + QByteArray("0123456789").repeated(6)
           + "\r\nDTSTART:20270112T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

/// The lines by which `vphone import` names what it left out of each file: a file that it
/// refuses names nothing.
QStringList importReports(const support::VirtualPhone& phone, const QStringList& files)
{
    QStringList reports;
    for (const QString& file : files) {
        const support::Finished imported =
            support::run(u"vphone"_qs, {u"import"_qs, phone.serial(), file});
        for (const QString& line : QString::fromUtf8(imported.output).split(u'\n'))
            if (line.contains(u": left out, as the phone cannot keep them: "_qs))
                reports << line;
    }
    return reports;
}

QStringList corpusFiles()
{
    const QDir folder(corpus());
    QStringList files;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

QString scratchFile(const QString& name, const QByteArray& content)
{
    return support::writeFile(support::scratchPath(u"named/"_qs + name), content);
}

TEST(ImportNames, EachFieldThatTheImportNamesHasARowOfThePhone)
{
    const support::VirtualPhone phone;
    const support::VirtualPhone basic{{u"--model"_qs, u"KV-40"_qs}};
    const QStringList files = corpusFiles()
                              + QStringList{scratchFile(u"unreadable.vcf"_qs, kUnreadableCards),
                                            scratchFile(u"unreadable.ics"_qs, kUnreadableCalendar),
                                            scratchFile(u"unreadable.vcs"_qs, kUnreadableClassic),
                                            scratchFile(u"note.vnt"_qs, kNote)};
    const QStringList reports = importReports(phone, files)
                                + importReports(basic, {scratchFile(u"long.vcs"_qs, longTexts())});
    // The corpus names something, and so does each file of this test.
    ASSERT_GE(reports.size(), 8) << reports.join(u'\n').toStdString();

    const support::Finished checked =
        runReader(u"named.py"_qs, QStringList{fieldTable()} + reports);
    EXPECT_EQ(checked.exitCode, 0) << checked.output.constData() << checked.errors.constData();
}

} // namespace
