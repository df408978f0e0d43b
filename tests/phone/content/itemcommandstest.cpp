/*
 * Runs the `vphone` program as a separate process on small vCard, vCalendar, vNote and message
 * files, and judges it by exit code, error text, JSON dump and export. Most tests build a
 * support::VirtualPhone, import or seed into it by its serial, and then read the stored items back
 * through a second command. Where an import drops something, importReport gives the printed lines
 * and leftOutOf the expected one; the two are compared as whole strings, so wording, order and
 * counts all matter. The last test works on the phone that `vphone demo` leaves instead, and
 * removes it itself.
 */
#include "platform/resolver.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/wait.h"
#include "virtualphone/core/phonestore.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Copies the rows without their uid, so that two phones can be compared by content. The order of
// the rows stays, and a comparison of the results depends on it.
QJsonArray withoutUids(const QJsonArray& rows)
{
    QJsonArray result;
    for (const QJsonValue row : rows) {
        QJsonObject object = row.toObject();
        object.remove(u"uid");
        result.append(object);
    }
    return result;
}

/// What `vphone import` of `files` prints: a line for each file that held something the phone
/// cannot keep. A failed import is recorded as a failure of the test and prints nothing.
QStringList importReport(const support::VirtualPhone& device, const QStringList& files)
{
    const support::Finished result =
        support::run(u"vphone"_qs, QStringList{u"import"_qs, device.serial()} + files);
    // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value and
    // so need a void function. The caller goes on with an empty list.
    EXPECT_EQ(result.exitCode, 0) << result.errors.constData();
    if (result.exitCode != 0)
        return {};
    // Trimming drops the last line break, which would otherwise add an empty entry. When nothing
    // was printed, the split still gives a list of one empty string, not an empty list; callers
    // join the lines or expect {""} for that.
    return QString::fromUtf8(result.output).trimmed().split(u'\n');
}

/// The line by which `vphone import` names what it left out of the file at `path`.
std::string leftOutOf(const QString& path, const char* what)
{
    // The path must be the very string handed to the import, since it begins the expected line.
    // `what` carries the counts too, as in "ROLE (1)".
    return (path + u": left out, as the phone cannot keep them: "_qs + QString::fromUtf8(what))
        .toStdString();
}

TEST(ItemCommands, ImportAddsAllOrNothing)
{
    const support::VirtualPhone device;
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nEND:VCARD\r\n";
    // The same card twice, under an upper-case extension: the import further down must take the
    // file as a vCard file and keep both cards, without merging equal ones.
    const QString cards = support::writeFile("two.VCF", card + card);
    // Each bad file fails in its own way. The first holds a whole card and then the first 30 bytes
    // of another, which end at "FN:A", with no END line. Two hold a good card under an extension
    // that does not fit it, and the last does not exist.
    for (const QString& bad : {support::writeFile("cut.vcf", card + card.left(30)),
                               support::writeFile("junk.mms", "\x8C\x84\x84\xA3\x05"),
                               support::writeFile("card.vcs", card),
                               support::writeFile("card.txt", card), u"missing.vmg"_qs}) {
        // The good file goes before the bad one, so an import that stored file by file would
        // already have added two contacts when it failed.
        const support::Finished result =
            support::run("vphone", {"import", device.serial(), cards, bad});
        EXPECT_EQ(result.exitCode, 1) << bad.toStdString();
    }
    // One look after the loop covers the five failed imports, as they went to the same phone.
    EXPECT_TRUE(device.dump("contacts").isEmpty());

    // The good cards go in once no bad file stands beside them, which shows that it was the bad
    // file that stopped them. This message file is the junk one without its last byte.
    device.importFiles({cards, support::writeFile("empty.mms", "\x8C\x84\x84\xA3")});
    EXPECT_EQ(device.dump("contacts").size(), 2);
    EXPECT_EQ(device.dump("messages").at(0)[u"kind"], "mms");
}

TEST(ItemCommands, ImportOfARuleThatThePhoneCannotFollowNamesItAndAddsNothing)
{
    // The phone has the first to the fourth week of a month and the last: the second-last
    // would be held as the last, another date. Without its extra dates or the dates that it
    // excludes by a rule, a series would fall on others too.
    const struct
    {
        // Spliced into the event as it stands, so it can hold two property lines with a line break
        // between them. It has no break at its end, as the text after it begins with one.
        const char* repeat;
        const char* reason;
    } cases[] = {
        {"RRULE:MP1 2- MO #0", "\"Odd\" repeats by the rule \"MP1 2- MO #0\""},
        {"RRULE:W1 MO #0\r\nRDATE:20270120T090000Z",
         "\"Odd\" repeats on extra dates or by an exclusion rule (RDATE)"},
        {"RRULE:D1 #0\r\nEXRULE:W1 SA SU #0",
         "\"Odd\" repeats on extra dates or by an exclusion rule (EXRULE)"},
    };
    const support::VirtualPhone device;
    for (const auto& [repeat, reason] : cases) {
        // The second event, "Plain", has nothing wrong with it. It is there to show that one event
        // that cannot be followed holds back its neighbours in the same file as well.
        const QString file = support::writeFile(
            "odd.vcs", "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Odd\r\n"
                       "DTSTART:20270118T090000Z\r\nDTEND:20270118T100000Z\r\n"
                           + QByteArray(repeat)
                           + "\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:Plain\r\n"
                             "DTSTART:20270119T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        const support::Finished result = support::run("vphone", {"import", device.serial(), file});
        EXPECT_EQ(result.exitCode, 1) << repeat;
        EXPECT_TRUE(result.errors.contains(QByteArray(reason)
                                           + ", which the phone cannot follow; nothing was added"))
            << result.errors.constData();
    }
    // The phone is shared by the cases, so a single event let in by one of them would show here.
    EXPECT_TRUE(device.dump(u"calendar"_qs).isEmpty());
}

/// An address of more parts than vCard's seven, as some writers give one, keeps its seven on the
/// phone, and the import names the rest; an empty eighth part is no more than none.
TEST(ItemCommands, ImportKeepsTheSevenPartsOfAnAddressAndNamesTheRest)
{
    // The count is of parts that hold something. In the second case the eighth part is empty and
    // the ninth is "Extra", which gives (1) and not (2); in the third the eighth is a single
    // space, which counts as empty.
    const struct
    {
        const char* address;
        // Null where the import is to print nothing.
        const char* named;
    } cases[] = {
        {"ADR;TYPE=HOME:PO 1;Flat 2;1 Main St;Town;Shire;12345;Land;Extra",
         "ADR parts after the seventh (1)"},
        {"ADR;WORK:PO 1;Flat 2;1 Main St;Town;Shire;12345;Land;;Extra;",
         "ADR parts after the seventh (1)"},
        {"ADR:PO 1;Flat 2;1 Main St;Town;Shire;12345;Land; ;", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // A new phone for each case, so that the export below holds this case's card and no
        // address of an earlier one.
        const support::VirtualPhone device;
        const QString card =
            support::writeFile("address.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Ann;;;\r\n"
                                                  + QByteArray(c.address) + "\r\nEND:VCARD\r\n");
        const QStringList lines = importReport(device, {card});
        if (c.named)
            EXPECT_EQ(lines.join(u'\n').toStdString(), leftOutOf(card, c.named));
        else
            EXPECT_EQ(lines.join(u'\n').toStdString(), "");
        const QByteArray exported = device.run("export", {"contacts"});
        // The colon before and the line break after pin the value to exactly seven parts, whatever
        // parameters the export writes before it.
        EXPECT_TRUE(exported.contains(":PO 1;Flat 2;1 Main St;Town;Shire;12345;Land\r\n"))
            << exported.constData();
    }
}

// Loads three files with things that a phone cannot hold, and checks both sides: that the report
// names each loss with its count, and that the rest of the same items arrived.
TEST(ItemCommands, ImportNamesWhatThePhoneCannotKeepAndTakesTheRest)
{
    const support::VirtualPhone device;
    // A repeated loss is counted where it first appeared: X-MANAGER stands on both sides of X-FOO
    // and is reported once, before it, as (2). The work address has seven empty parts, so dropping
    // it loses nothing and it goes unnamed.
    const QString card = support::writeFile(
        "card.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John;;;\r\nORG:Acme;Research;Lab 3\r\n"
        "ROLE:Lead\r\nCATEGORIES:Friends\r\nGEO:60.1;24.9\r\nLABEL:1 Main St\r\n"
        "TEL;TYPE=PAGER,HOME:+44 700 300\r\nTEL;TYPE=CAR:+44 700 400\r\n"
        "EMAIL;TYPE=OTHER:o@example.org\r\n"
        "ADR;TYPE=HOME,POSTAL:;;1 Main St;Town;;;\r\nADR;TYPE=WORK:;;;;;;\r\n"
        "item1.TEL:+44 700 600\r\nitem1.X-ABLabel:Custom\r\n"
        "IMPP;X-SERVICE-TYPE=Jabber:xmpp:john@example.org\r\nX-SIP:sip:j@example.org\r\n"
        "X-MANAGER:Boss\r\nX-FOO;X-BAR=1:baz\r\nX-MANAGER:Chief\r\n"
        "BDAY:99999-99-99\r\nPHOTO;ENCODING=b;TYPE=PNG:!!!notbase64***\r\n"
        "PHOTO;VALUE=uri:https://example.org/john.png\r\n"
        "END:VCARD\r\n");
    // Four entries: three events and a to-do. The second event ends in the year 1027, before its
    // start in 2027, and its EXDATE mixes a good date with garbage, of which just the garbage is
    // to be reported.
    const QString events = support::writeFile(
        "events.vcs", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                      "DTSTAMP:20260101T000000Z\r\nDTSTART:20270110T090000Z\r\n"
                      "DTEND:20270110T100000Z\r\nSUMMARY:Review\r\nCATEGORIES:Work\r\n"
                      "CLASS:PRIVATE\r\nPRIORITY:2\r\nATTENDEE:mailto:ann@example.org\r\n"
                      "ATTENDEE:mailto:bob@example.org\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                      "DESCRIPTION:Time for the review\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                      "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\nDTSTART:20270112T090000Z\r\n"
                      "DTEND:10270112T100000Z\r\nSUMMARY:Backwards\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"
                      "EXDATE:20270113T090000Z,garbage\r\nBEGIN:VALARM\r\n"
                      "ACTION:AUDIO\r\nTRIGGER:-P999999999W\r\nEND:VALARM\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:d\r\nDTSTART:20270113T090000Z\r\nSUMMARY:Mailed\r\n"
                      "BEGIN:VALARM\r\nACTION:EMAIL\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n"
                      "END:VEVENT\r\n"
                      "BEGIN:VTODO\r\nUID:c\r\nDUE:20270111T090000Z\r\nSUMMARY:Done\r\n"
                      "STATUS:COMPLETED\r\nCOMPLETED:20270110T120000Z\r\nPERCENT-COMPLETE:100\r\n"
                      "END:VTODO\r\nEND:VCALENDAR\r\n");
    // Three more entries, in the older version 1.0 form, where an alarm is one line of parts
    // divided by semicolons. The unreadable zone lines belong to the whole calendar and not to an
    // event; the report names them last.
    const QString classic = support::writeFile(
        "classic.vcs", "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nTZ:+99:99\r\n"
                       "DAYLIGHT:TRUE;+02;garbage;20271031T010000Z;;\r\nBEGIN:VEVENT\r\n"
                       "DTSTART:20270110T090000Z\r\nSUMMARY:Garbage alarm\r\nAALARM:garbage;;;\r\n"
                       "CATEGORIES:MEETING\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
                       "DTSTART:20270111T090000Z\r\nSUMMARY:Two alarms\r\n"
                       "RRULE:D1 #3\r\nEXDATE:20270112T090000Z;garbage\r\n"
                       "DALARM:20270111T084500Z;PT5M;2;Soon\r\n"
                       "AALARM:20270111T085000Z;;;bell.wav\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
                       "X-VELOAGENDAENTRYTYPE:ANNIVERSARY\r\nDTSTART:20270106T000000\r\n"
                       "SUMMARY:Alice\r\nDESCRIPTION:Likes tulips\r\nRRULE:YM1 1 #0\r\n"
                       "END:VEVENT\r\nEND:VCALENDAR\r\n");

    const QStringList lines = importReport(device, {card, events, classic});
    // An ASSERT, because the lines are read by index below. They come in the order in which the
    // files were given.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_EQ(
        lines[0].toStdString(),
        leftOutOf(card,
                  "ORG parts after the second (1), ROLE (1), CATEGORIES (1), GEO (1), "
                  "LABEL (1), HOME of TEL;PAGER (1), OTHER of EMAIL (1), POSTAL of "
                  "ADR;HOME (1), the group of TEL (1), X-ABLABEL (1), X-SERVICE-TYPE of IMPP (1), "
                  "X-MANAGER (2), "
                  "X-FOO (1), an unreadable BDAY (1), an unreadable PHOTO (1), a PHOTO given by "
                  "its address (1)"));
    // This report does not follow the order of the file throughout: the wrong end and the time of
    // COMPLETED come before losses that stand earlier in it.
    EXPECT_EQ(lines[1].toStdString(),
              leftOutOf(events,
                        "a DTEND before its start (1), the time of COMPLETED (1), CATEGORIES "
                        "of an event (1), CLASS of an event (1), ATTENDEE of an event (2), "
                        "DESCRIPTION of an alarm (1), an unreadable EXDATE (1), an unreadable "
                        "TRIGGER (1), "
                        "ACTION EMAIL of an alarm (1), PERCENT-COMPLETE of a to-do (1)"));
    // The second event loses several things from its two alarms: the repeat and the text of the
    // DALARM, the sound file of the AALARM, and then one whole alarm, as the phone holds one for
    // an entry.
    EXPECT_EQ(lines[2].toStdString(),
              leftOutOf(classic,
                        "an unreadable AALARM (1), CATEGORIES (1), the repeat of DALARM (1), "
                        "the text of DALARM (1), the sound of AALARM (1), an alarm after the "
                        "first (1), an unreadable EXDATE (1), DESCRIPTION of an anniversary (1), "
                        "an unreadable TZ (1), an unreadable DAYLIGHT (1)"));

    EXPECT_EQ(device.dump("contacts").size(), 1);
    const QByteArray calendar = device.run("export", {"calendar"});
    // An event keeps its priority and its display alarm's time, as a display alarm; an end
    // before the start is no end.
    EXPECT_TRUE(calendar.contains("DALARM:20270110T084500Z;;;")) << calendar.constData();
    // The trigger of -PT15M on a start at 09:00 gives 08:45. That time must not turn up as a
    // sounding alarm, since the file asked for one that is displayed.
    EXPECT_FALSE(calendar.contains("AALARM:20270110T084500Z")) << calendar.constData();
    EXPECT_TRUE(calendar.contains("PRIORITY:2")) << calendar.constData();
    // The end that lay before the start is written as equal to the start, so the event has no
    // length.
    EXPECT_TRUE(calendar.contains("DTSTART:20270112T090000Z\r\nDTEND:20270112T090000Z"))
        << calendar.constData();
    // Of two alarms, the one that sounds.
    EXPECT_TRUE(calendar.contains("\r\nAALARM:20270111T085000Z;;;\r\n")) << calendar.constData();
    // The alarm that was dropped is the one that stands first in the file, so the choice goes by
    // kind and not by position.
    EXPECT_FALSE(calendar.contains("DALARM:20270111T084500Z")) << calendar.constData();
    // A birthday keeps the year of birth where other entries keep their description.
    EXPECT_FALSE(calendar.contains("Likes tulips")) << calendar.constData();
    // The export wraps each entry in a calendar of its own: four from events.vcs and three from
    // classic.vcs make 7. A lost or doubled entry would change the count.
    EXPECT_EQ(calendar.count("BEGIN:VCALENDAR"), 7);
}

// Tells two kinds of loss apart from a lost item: a parameter goes while its text stays, and a
// state goes while its to-do stays, as an open one.
TEST(ItemCommands, ImportNamesAToDosStateAndTheParametersOfATextThatThePhoneDoesNotKeep)
{
    const support::VirtualPhone device;
    const QString card =
        support::writeFile("language.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John;;;\r\n"
                                           "TITLE;LANGUAGE=en-GB:Optician\r\nEND:VCARD\r\n");
    // The third to-do has the state NEEDS-ACTION, which the phone does hold, so it must be missing
    // from the report while the other two states are named.
    const QString todos = support::writeFile(
        "todos.vcs", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:a\r\n"
                     "SUMMARY;LANGUAGE=de:Schleifen\r\nSTATUS:IN-PROCESS\r\n"
                     "DUE:20270111T090000Z\r\nEND:VTODO\r\nBEGIN:VTODO\r\nUID:b\r\n"
                     "SUMMARY:Dropped\r\nSTATUS:CANCELLED\r\nDUE:20270112T090000Z\r\n"
                     "END:VTODO\r\nBEGIN:VTODO\r\nUID:c\r\nSUMMARY:Open\r\n"
                     "STATUS:NEEDS-ACTION\r\nDUE:20270113T090000Z\r\nEND:VTODO\r\n"
                     "END:VCALENDAR\r\n");
    // Two parameters on one SUMMARY are two losses, each with its own entry. The ALTREP value has
    // a colon inside its quotes, which must not be taken for the start of the text "Atelier".
    const QString classic =
        support::writeFile("classic.vcs", "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\n"
                                          "SUMMARY;LANGUAGE=fr;X-TONE=soft:Poncer\r\n"
                                          "LOCATION;ALTREP=\"http://a.example\":Atelier\r\n"
                                          "STATUS:DECLINED\r\n"
                                          "DUE:20270114T090000Z\r\nEND:VTODO\r\nBEGIN:VTODO\r\n"
                                          "SUMMARY:Done\r\nSTATUS:COMPLETED\r\nDUE:"
                                          "20270115T090000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");

    const QStringList lines = importReport(device, {card, todos, classic});
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0].toStdString(), leftOutOf(card, "LANGUAGE of TITLE (1)"));
    EXPECT_EQ(lines[1].toStdString(),
              leftOutOf(todos, "LANGUAGE of SUMMARY (1), STATUS IN-PROCESS "
                               "of a to-do (1), STATUS CANCELLED of a to-do "
                               "(1)"));
    EXPECT_EQ(lines[2].toStdString(),
              leftOutOf(classic, "LANGUAGE of SUMMARY (1), X-TONE of SUMMARY (1), ALTREP of "
                                 "LOCATION (1), STATUS DECLINED of a to-do (1)"));
    // The texts are kept, and every to-do but the done one is open.
    const QByteArray calendar = device.run("export", {"calendar"});
    for (const char* kept : {"SUMMARY:Schleifen", "SUMMARY:Poncer", "SUMMARY:Dropped"})
        EXPECT_TRUE(calendar.contains(kept)) << kept << calendar.constData();
    // Open are IN-PROCESS, CANCELLED and NEEDS-ACTION from the second file and DECLINED from the
    // third, which makes 4. The export spells the state with a space, where version 2.0 files have
    // a hyphen.
    EXPECT_EQ(calendar.count("STATUS:NEEDS ACTION"), 4) << calendar.constData();
    EXPECT_EQ(calendar.count("STATUS:COMPLETED"), 1) << calendar.constData();
}

/// A phone synchronised without SyncML keeps an event's texts up to lengths of its own, which its
/// import names where it cuts them; a phone synchronised over SyncML keeps them whole.
TEST(ItemCommands, ImportNamesTheTextsOfAnEventThatAPhoneWithoutSyncMLCuts)
{
    // This is 67 characters long, so a cut at 60 falls inside a word and leaves "under the cloc".
    const QString place = u"The great hall of the old town, by the river, under the clock tower"_qs;
    // Twenty characters nine times make 180, so the cut at 160 leaves eight whole repeats. The
    // space at the end has to survive too, as the stored text is compared exactly.
    const QString summary = u"Review of the plans "_qs.repeated(9);
    const QString calendar = support::writeFile(
        "long.vcs", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nSUMMARY:"
                        + summary.toUtf8() + "\r\nLOCATION:" + place.toUtf8()
                        + "\r\nDTSTART:20270111T090000Z\r\nDTEND:20270111T093000Z\r\n"
                          "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const struct
    {
        const char* model;
        // For a phone that cuts nothing this is a list of one empty string, which is what
        // importReport returns when nothing is printed.
        QStringList report;
        QString summary;
        QString place;
    } phones[] = {
        {"KV-40",
         {QString::fromStdString(leftOutOf(calendar, "SUMMARY beyond 160 characters (1), "
                                                     "LOCATION beyond 60 characters (1)"))},
         summary.left(160),
         place.left(60)},
        {"KV-500", {u""_qs}, summary, place},
    };
    for (const auto& phone : phones) {
        SCOPED_TRACE(phone.model);
        const support::VirtualPhone device{{u"--model"_qs, QString::fromLatin1(phone.model)}};
        EXPECT_EQ(importReport(device, {calendar}), phone.report);
        const QJsonArray stored = device.dump("calendar");
        // The checks after this read the first entry, so the test stops here if the count is
        // wrong.
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0][u"subject"].toString(), phone.summary);
        EXPECT_EQ(stored[0][u"location"].toString(), phone.place);
    }
}

TEST(ItemCommands, ImportNamesWhatItLeavesOutOfLinesFoldedAfterAQuotedColon)
{
    // Calendars fold attendees' long parameter lists anywhere, also after a quoted address. The
    // phone keeps the description, not the address of its other form.
    const support::VirtualPhone device;
    // A fold is a line break and one space, and both vanish when the line is joined: "PA" and
    // "RTSTAT" become PARTSTAT. The lines must be joined before they are taken apart, or the rest
    // of a folded line would pass for a property of its own. An attendee is dropped whole and
    // counted once, without its parameters; DESCRIPTION is kept, so its ALTREP is named by itself.
    const QString events = support::writeFile(
        "folded.vcs",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTAMP:20260101T000000Z\r\nDTSTART:20270110T090000Z\r\nDTEND:20270110T100000Z\r\n"
        "SUMMARY:Review\r\n"
        "ATTENDEE;CN=Jonas;DELEGATED-FROM=\"mailto:x@example.com\";PA\r\n"
        " RTSTAT=TENTATIVE:mailto:jonas@example.net\r\n"
        "ORGANIZER;SENT-BY=\"mailto:ada@example.o\r\n"
        " rg\";CN=Ines:mailto:ines@example.org\r\n"
        "DESCRIPTION;ALTREP=\"cid:agenda@exa\r\n mple.org\":Agenda\r\n"
        "CLASS:PRIVATE\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");

    EXPECT_EQ(importReport(device, {events}).join(u'\n').toStdString(),
              leftOutOf(events, "ATTENDEE of an event (1), ORGANIZER of an event (1), ALTREP of "
                                "DESCRIPTION (1), CLASS of an event (1)"));
}

TEST(ItemCommands, ImportNamesWhatThePhoneCannotKeepOfANoteAndTakesItsText)
{
    const support::VirtualPhone device;
    // The uid and the two times are not in the expected report, so the import must pass over them
    // in silence.
    const QString note = support::writeFile(
        "note.vnt", "BEGIN:VNOTE\r\nVERSION:1.1\r\nUID:n1\r\nDCREATED:20270101T000000Z\r\n"
                    "BODY;LANGUAGE=en:Flour and eggs\r\nCATEGORIES:Home\r\nCLASS:PRIVATE\r\n"
                    "LAST-MODIFIED:20270102T000000Z\r\nEND:VNOTE\r\n");

    EXPECT_EQ(
        importReport(device, {note}).join(u'\n').toStdString(),
        leftOutOf(note, "LANGUAGE of BODY (1), CATEGORIES of a note (1), CLASS of a note (1)"));
    const QByteArray notes = device.run("export", {"notes"});
    // The colon straight after BODY shows that the text came through without its LANGUAGE
    // parameter.
    EXPECT_TRUE(notes.contains("BODY:Flour and eggs")) << notes.constData();
}

TEST(ItemCommands, ImportTakesANoteOfAFileWithItsSummaryAndItsEscapedLineBreaks)
{
    // The phone's subject is the first line of the text: the phone's own files give the whole
    // text as the body beside that line as the summary, another program's the summary and the
    // lines after it, as a server keeps a note. One without a body is its summary; "\n" is a
    // line break, and "\\n" a backslash before an n.
    const struct
    {
        const char* name;
        // Must end with a line break, because END:VNOTE is put directly behind it. In the last
        // case the file itself reads Tickets\nPassport\NC:\\new: the upper-case \N is a line break
        // as well, and the doubled backslash becomes one, which leaves C:\new.
        const char* lines;
        const char16_t* text;
    } cases[] = {
        {"the phone's own",
         "SUMMARY:Eggs\r\nBODY;ENCODING=QUOTED-PRINTABLE:Eggs=0D=0Aand flour\r\n",
         u"Eggs\nand flour"},
        {"a summary and a body", "SUMMARY:Shopping\r\nBODY:Flour and eggs\r\n",
         u"Shopping\nFlour and eggs"},
        {"a summary alone", "SUMMARY:Milk\r\n", u"Milk"},
        {"a body alone", "BODY:Milk\r\n", u"Milk"},
        {"escaped line breaks", "SUMMARY:Trip\r\nBODY:Tickets\\nPassport\\NC:\\\\new\r\n",
         u"Trip\nTickets\nPassport\nC:\\new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const support::VirtualPhone device;
        const QString note = support::writeFile(
            "note.vnt", QByteArray("BEGIN:VNOTE\r\nVERSION:1.1\r\n") + c.lines + "END:VNOTE\r\n");
        // Joining the summary with the body, or dropping a summary that repeats the body's first
        // line, loses nothing, so nothing may be reported.
        EXPECT_EQ(importReport(device, {note}).join(u'\n').toStdString(), "");
        const QJsonArray notes = device.dump(u"notes"_qs);
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes[0][u"text"_qs].toString().toStdString(),
                  QString::fromUtf16(c.text).toStdString());
    }
}

TEST(ItemCommands, ExportGivesANoteAsThePhoneSendsItInASync)
{
    const support::VirtualPhone device;
    const QString note = support::writeFile(
        "shopping.vnt",
        "BEGIN:VNOTE\r\nVERSION:1.1\r\n"
        "BODY;ENCODING=QUOTED-PRINTABLE:Shopping=0D=0AFlour and eggs\r\nEND:VNOTE\r\n");
    // The returned lines are not needed here, but the call still fails the test if the import
    // does.
    importReport(device, {note});
    // A phone that sends plain text: its note files' vNote, the whole text as the body.
    const QByteArray plain = device.run("export", {"notes"});
    EXPECT_TRUE(plain.contains("Shopping=0D=0AFlour and eggs")) << plain.constData();

    // Changes how the phone sends its notes and not the stored note, so the next export gives the
    // same text in another form: the first line as the summary and the rest as the body.
    device.set({u"syncml"_qs, u"notes"_qs, u"vnote"_qs});
    const QByteArray vNotes = device.run("export", {"notes"});
    EXPECT_TRUE(vNotes.contains("SUMMARY:Shopping\r\nBODY:Flour and eggs\r\n"))
        << vNotes.constData();

    // Either export is the note again on another phone.
    for (const QByteArray& exported : {plain, vNotes}) {
        // An empty phone for each export, so that the first note in the dump is the one just
        // imported.
        const support::VirtualPhone other;
        importReport(other, {support::writeFile("exported.vnt", exported)});
        EXPECT_EQ(other.dump(u"notes"_qs)[0][u"text"_qs], u"Shopping\nFlour and eggs"_qs);
    }
}

TEST(ItemCommands, ExportGivesACardOfAPhoneOfSmallLimitsWithOnlyWhatItDeclares)
{
    // Such a phone sends no formatted name, which it declares none of, nor the e-mail address.
    const support::VirtualPhone device;
    importReport(device,
                 {support::writeFile("card.vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                                                 "N:Berg;Ola\r\nTEL;CELL:+15557000001\r\n"
                                                 "EMAIL:ola@example.org\r\nEND:VCARD\r\n")});
    const QByteArray whole = device.run("export", {"contacts"});
    // The imported card had no FN line, so the one found here was made for the export. The line
    // break in front keeps the search to the start of a line.
    EXPECT_TRUE(whole.contains("\r\nFN:") && whole.contains("\r\nEMAIL")) << whole.constData();

    device.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    const QByteArray small = device.run("export", {"contacts"});
    // Without a colon, these also catch the property when parameters follow its name.
    EXPECT_FALSE(small.contains("\r\nFN") || small.contains("\r\nEMAIL")) << small.constData();
    EXPECT_TRUE(small.contains("\r\nN:Berg;Ola;")
                && small.contains("\r\nTEL;TYPE=CELL:+15557000001\r\n"))
        << small.constData();
}

TEST(ItemCommands, SeedRepeatsItself)
{
    const support::VirtualPhone first;
    const support::VirtualPhone second;
    first.seed(30, 40, 50);
    // Contacts alone, while the first phone also gets messages and a calendar: the contacts made
    // must not depend on how much else is asked for.
    second.seed(30);
    // The uids are left out because the repeat is promised for the content alone.
    EXPECT_EQ(withoutUids(first.dump("contacts")), withoutUids(second.dump("contacts")));
    EXPECT_EQ(first.dump("messages").size(), 40);
    EXPECT_EQ(first.dump("calendar").size(), 50);
}

/// The uids of a dump, in its order.
QStringList uidsOf(const QJsonArray& rows)
{
    QStringList uids;
    for (const QJsonValue row : rows)
        uids << row[u"uid"].toString();
    return uids;
}

TEST(ItemCommands, DeleteTakesOneItemOfAnyKindAndRefusesAUidThatIsNotThere)
{
    const support::VirtualPhone device;
    // Three contacts, no messages and three calendar entries, which are the two kinds that the
    // loop goes through.
    device.seed(3, 0, 3);
    for (const char* what : {"contacts", "calendar"}) {
        SCOPED_TRACE(what);
        QStringList uids = uidsOf(device.dump(what));
        ASSERT_EQ(uids.size(), 3);
        // takeAt also removes the uid from the list, so what is left is the dump expected
        // afterwards. Taking the middle one of three shows that the neighbours on both sides stay,
        // and in their order.
        const QString gone = uids.takeAt(1);
        EXPECT_EQ(support::run("vphone", {"delete", device.serial(), gone}).exitCode, 0);
        EXPECT_EQ(uidsOf(device.dump(what)), uids);

        // The same uid a second time is now an unknown one: the command must fail, say so, and
        // leave the other two alone.
        const support::Finished again = support::run("vphone", {"delete", device.serial(), gone});
        EXPECT_EQ(again.exitCode, 1);
        EXPECT_TRUE(again.errors.contains("is no uid of this phone")) << again.errors.constData();
        EXPECT_EQ(uidsOf(device.dump(what)), uids);
    }
}

TEST(ItemCommands, AProcessKilledInATransactionLeavesNoneOfIt)
{
    const support::VirtualPhone device;
    device.seed(3);
    QProcess seeding;
    // Started directly and not through support::run, which returns the result of a finished
    // process; this one has to be caught while it runs. The huge number keeps it from finishing
    // before it is killed.
    seeding.start(platform::findProgram("vphone"),
                  {"seed", device.serial(), "--contacts", "50000000"});
    // SQLite's write-ahead log, which lies beside the database under its name with "-wal" added.
    const QString log = virtualphone::phoneFolder(device.serial()) + "/items.db-wal";
    // A log of this size shows that the process is in the middle of writing; killing it sooner
    // might prove nothing. A new QFileInfo is made for each look, since one that is kept may
    // answer from its cache.
    ASSERT_TRUE(support::waitUntil([&] { return QFileInfo(log).size() > 100'000; }));
    seeding.kill();
    // The next command opens the same database, so the killed process has to be gone first.
    seeding.waitForFinished();

    // Adding one more shows that the store can still be written after the kill. Three from before
    // and this one make 4; anything kept from the broken run would raise the count.
    device.seed(1);
    EXPECT_EQ(device.dump("contacts").size(), 4);
}

TEST(ItemCommands, DemoFillsEveryViewOnce)
{
    ASSERT_EQ(support::run("vphone", {"demo"}).exitCode, 0);
    // The second run must add nothing to what the first one made: the counts below are those of a
    // single filling, such as 60 contacts and not 120.
    ASSERT_EQ(support::run("vphone", {"demo"}).exitCode, 0);
    const virtualphone::PhoneState phone = virtualphone::loadPhones().back();
    // Gives the raw output, which most checks below search as text. Their patterns therefore
    // depend on how the dump is printed, down to the space after a colon.
    const auto dump = [&](const QString& what) {
        return support::run("vphone", {"dump", phone.serial, what}).output;
    };

    EXPECT_TRUE(support::run("vphone", {"list"}).output.contains(" plugged    selected"));
    EXPECT_EQ(QJsonDocument::fromJson(dump("contacts")).array().size(), 60);
    EXPECT_TRUE(dump("groups").contains("Family"));
    EXPECT_TRUE(dump("messages").contains("\"mms\""));
    for (const char* type : {"\"type\": 1", "\"type\": 3", "\"type\": 4", "\"type\": 5"})
        EXPECT_TRUE(dump("calendar").contains(type));
    const QString videos =
        virtualphone::memoryFolder(phone, phone.memories.front()) + "/Data/Videos";
    EXPECT_EQ(QDir(videos).entryList(QDir::Files).size(), 3);
    // No support::VirtualPhone stands for this phone, so the test removes it by hand.
    support::run("vphone", {"remove", phone.serial});
}

} // namespace
