// A run whose PC store is in trouble, as the main window tells it when the run has ended: what
// failed and why, whole in the window's lines, the store's file named by its name; the log keeps
// where the file lies. The stores are the stand-ins', put in trouble by their own tools.

#include "mainwindowfixture.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/permissions.h"
#include "support/process.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <memory>

using namespace mainwindowtest;

namespace {

/// A folder a user might keep a store in: deep enough that its path does not fit a line of the
/// window.
const QString kDeepFolder = u"/Family and friends/Shared with the phone since 2024"_qs;

/// One run's trouble: what makes it, what ends it, and the first sentence of the window's line.
struct Trouble
{
    // Names the trouble in a failed check's trace and in the file name of its screenshot, where
    // spaces become hyphens.
    const char* name;
    // Called just before the run in trouble, not when the list is built, so it works on the files
    // as the earlier runs left them. The trouble lasts as long as the returned pointer is held,
    // and letting go of it undoes the trouble.
    std::function<std::shared_ptr<void>()> make;
    // Compared with the start of the line only, so it may stop where the rest varies or does not
    // matter, as after "cannot be opened: ".
    QString told;
};

// A test creates its store, chooses it in m_pages and hands a list of troubles to
// expectEachToldInTheWindow, which does the runs and the checks. The choice has to stand before
// that call, because the partnership is made inside it.
class FailedStore : public MainWindow
{
protected:
    QString documents() const { return platform::knownFolder(platform::Folder::Documents); }

    /// Runs as the user does with Synchronise, until the run has ended and headed the window;
    /// false when it never did.
    [[nodiscard]] bool synchronise()
    {
        // The old headline is cleared before the click. Otherwise the wait could end at once on
        // the text of the run before, while the new run has not yet set its state.
        m_dialog.SetStatusText({});
        qobject_cast<QAbstractButton*>(m_dialog.GetDlgItem(Dlg::kSynchroniseButton))->click();
        // Both conditions are needed: the state bit alone is also clear before the run begins, and
        // the headline alone could be set while the run is still going on.
        return support::waitUntil(
            [&] {
                return !(m_dialog.m_nState & Dlg::STATE_SYNCHRONISING)
                       && !textOf(m_dialog, Dlg::kStatusText).isEmpty();
            },
            std::chrono::seconds(60));
    }

    /// The first run of the partnership, then each trouble for one run in which the phone gained
    /// a contact, and a run after it that ends complete. `place` is the folder that holds the
    /// store's files, which no line of the window may hold.
    void expectEachToldInTheWindow(const std::vector<Trouble>& troubles, const QString& place)
    {
        makePartnership();
        m_phone.seed(2);
        // The first run must end complete before any trouble is made, or a later failure could
        // come from the set-up and not from the trouble. A failed ASSERT leaves this helper only;
        // the calling test goes on after it.
        ASSERT_TRUE(synchronise());
        ASSERT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation complete"_qs)
            << textOf(m_dialog, Dlg::kDetailText).toStdString();
        int added = 0;
        for (const Trouble& trouble : troubles) {
            SCOPED_TRACE(trouble.name);
            // The number rises with each trouble, so the contacts are Nora1, Nora2, Nora3 and no
            // card repeats an earlier one. Each run therefore has something new to store, without
            // which a full disk might go unnoticed.
            m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora"
                                              + QByteArray::number(++added) + "\r\nEND:VCARD\r\n");
            {
                // The inner block sets how long the trouble lasts: it holds through the whole run
                // and ends at the closing brace, before the run that has to succeed. If the ASSERT
                // leaves early, the trouble is undone as well.
                const std::shared_ptr<void> made = trouble.make();
                ASSERT_TRUE(synchronise());
            }
            // The label itself is needed here, not just its text, because the tip is checked too.
            const auto* detail = qobject_cast<QLabel*>(m_dialog.GetDlgItem(Dlg::kDetailText));
            EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation failed"_qs);
            EXPECT_TRUE(detail->text().startsWith(trouble.told)) << detail->text().toStdString();
            // The window names a file by its bare name. A line that held the folder's path would
            // fail here even if it began with the right sentence.
            EXPECT_FALSE(detail->text().contains(place)) << detail->text().toStdString();
            // A line cut short to fit keeps its whole text in its tip.
            EXPECT_TRUE(detail->toolTip().isEmpty()) << detail->toolTip().toStdString();
            // Taken before the next run, while the window still shows the failure. The trouble
            // called "organizer-held" gives quenlo2-main-failed-store-organizer-held.
            support::screenshot(*m_dialog.window(),
                                u"quenlo2-main-failed-store-%1"_qs.arg(
                                    QString::fromUtf8(trouble.name).replace(u' ', u'-')));

            // With the trouble gone, a plain run must complete with no repair in between. This
            // also gives the next trouble in the list a sound store to start from.
            ASSERT_TRUE(synchronise());
            EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation complete"_qs)
                << textOf(m_dialog, Dlg::kDetailText).toStdString();
        }
    }
};

/// What ends a trouble that a stand-in's faults tool made.
std::shared_ptr<void> fault(const QString& tool, const QStringList& arguments)
{
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void. If the tool fails,
    // the run goes on and its own checks fail as well.
    EXPECT_EQ(support::run(tool, arguments).exitCode, 0);
    QStringList cleared = arguments;
    // The tool takes the kind of fault as its first argument, and only that word is changed:
    // {"lock", file} is undone by {"clear", file}. Callers must therefore put the kind first and
    // never pass an empty list.
    cleared[0] = u"clear"_qs;
    // The pointer is null on purpose: a shared_ptr calls its deleter when the last owner goes even
    // if it holds null, which a unique_ptr would not do. The tool and its arguments are captured
    // by copy, because they are used after this function has returned.
    return std::shared_ptr<void>(nullptr, [tool, cleared](void*) { support::run(tool, cleared); });
}

/// A file or folder moved aside for as long as the answer lives.
std::shared_ptr<void> movedAside(const QString& file)
{
    // The new name lies in the same parent folder, so this is a plain rename, and it serves whole
    // folders such as the inbox as well as single files.
    const QString aside = file + u".aside"_qs;
    EXPECT_TRUE(QDir().rename(file, aside));
    return std::shared_ptr<void>(nullptr, [file, aside](void*) { QDir().rename(aside, file); });
}

/// A file whose bytes are `bytes` for as long as the answer lives, as a copy would be put back
/// after it: with its time.
std::shared_ptr<void> replaced(const QString& file, const QByteArray& bytes)
{
    // The content and the time are both read before anything is written, as the write changes
    // both. An empty original is reported, since emptying it would make no trouble at all.
    const QByteArray whole = support::readFile(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    EXPECT_FALSE(whole.isEmpty()) << file.toStdString();
    support::writeFile(file, bytes);
    return std::shared_ptr<void>(nullptr, [file, whole, modified](void*) {
        support::writeFile(file, whole);
        // The time is set after the bytes are back, because writing renews it, and on an open
        // file, which setFileTime needs. ReadWrite matters: WriteOnly would truncate the file that
        // has just been restored.
        QFile put(file);
        if (put.open(QIODevice::ReadWrite))
            put.setFileTime(modified, QFileDevice::FileModificationTime);
    });
}

std::shared_ptr<void> cutShort(const QString& file)
{
    // Half is rounded down, so a file of 101 bytes keeps its first 50.
    const QByteArray whole = support::readFile(file);
    return replaced(file, whole.left(whole.size() / 2));
}

/// The first file of a folder, by name.
QString firstFileOf(const QString& folder, const QString& pattern = u"*"_qs)
{
    // Sorting by name makes the choice repeatable, where the order of a folder's listing would not
    // be.
    const QStringList files = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    EXPECT_FALSE(files.isEmpty()) << folder.toStdString();
    // An empty folder has already been reported by the check above; the empty answer keeps front()
    // from being called on an empty list.
    return files.isEmpty() ? QString() : folder + u'/' + files.front();
}

} // namespace

TEST_F(FailedStore, AnOrganizerFileInTroubleIsNamedWithWhy)
{
    // The same folder is later passed as `place`, so the store lies exactly where no line of the
    // window may point.
    const QString folder = documents() + kDeepFolder;
    const QString file = folder + u"/Diary.or6"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(support::run(u"vorganizer"_qs, {u"create"_qs, file}).exitCode, 0);
    // The wizard takes the user's last Organizer file.
    platform::Registry::user().setString(u"SOFTWARE\\Lotus\\Organizer\\99.1\\Settings"_qs,
                                         u"File1"_qs, file);
    m_pages.organizer = true;
    // The tool makes the first three troubles, and the last three are done to the file itself.
    // Half a file and an empty one must be told in the same words as the tool's damage, while a
    // missing file has a sentence of its own.
    expectEachToldInTheWindow(
        {
            {"organizer-held",
             [&] {
                 return fault(u"vorganizer"_qs, {u"lock"_qs, file});
             },
             u"\"Diary.or6\" cannot be opened: the Organizer file is in use.\nCheck the password"_qs},
            {"organizer-damaged",
             [&] {
                 return fault(u"vorganizer"_qs, {u"damage"_qs, file});
             },
             u"\"Diary.or6\" cannot be opened: the Organizer file is damaged."_qs},
            {"organizer-full",
             [&] {
                 // Unlike the others, this trouble lets the file open and shows only when an entry
                 // is stored, which the contact the phone has just gained brings about.
                 return fault(u"vorganizer"_qs, {u"full"_qs, file});
             },
             u"The disk that holds \"Diary.or6\" is full: no more entries can be stored in it."_qs},
            {"organizer-gone", [&] { return movedAside(file); },
             u"\"Diary.or6\" cannot be opened: the Organizer file cannot be found."_qs},
            {"organizer-cut-short", [&] { return cutShort(file); },
             u"\"Diary.or6\" cannot be opened: the Organizer file is damaged."_qs},
            {"organizer-emptied", [&] { return replaced(file, {}); },
             u"\"Diary.or6\" cannot be opened: the Organizer file is damaged."_qs},
        },
        folder);
}

TEST_F(FailedStore, AWindowsCalendarFileInTroubleIsNamedWithWhy)
{
    const QString folder = documents() + kDeepFolder;
    const QString calendar = folder + u"/Family calendar.ics"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(platform::knownFolder(platform::Folder::Contacts)));
    // A valid calendar without a single event. It is the sound state that each trouble below
    // departs from and that is put back afterwards.
    support::writeFile(calendar, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Microsoft "
                                 "Corporation//Windows Calendar 1.0//EN\r\nEND:VCALENDAR\r\n");
    m_pages.calendarFile = calendar;
    // Each of these troubles could be mistaken for a calendar whose events were all deleted. The
    // sentences for the missing, emptied, foreign and cut files therefore say that nothing was
    // synchronised, and the last three also that nothing was deleted.
    expectEachToldInTheWindow(
        {
            {"calendar-gone", [&] { return movedAside(calendar); },
             u"The calendar file \"Family calendar.ics\" is not there, or is a folder, so nothing "
             u"was synchronised.\nChoose a calendar"_qs},
            {"calendar-not-changeable",
             [&] { return std::make_shared<support::Immutable>(calendar); },
             u"The calendar file \"Family calendar.ics\" may not be read or changed"_qs},
            {"calendar-emptied", [&] { return replaced(calendar, {}); },
             u"The calendar file \"Family calendar.ics\" is empty, so nothing was synchronised or "
             u"deleted.\nPut back a copy"_qs},
            {"calendar-vcalendar",
             [&] {
                 // Whole and well formed, with one event, but of version 1.0: the window must name
                 // the format and not call the file empty or damaged.
                 return replaced(calendar, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                           "SUMMARY:Old\r\nDTSTART:20270105T090000\r\n"
                                           "END:VEVENT\r\nEND:VCALENDAR\r\n");
             },
             u"The calendar file \"Family calendar.ics\" holds vCalendar 1.0, not iCalendar, so "
             u"nothing was synchronised or deleted.\nPut back a copy"_qs},
            {"calendar-cut-short", [&] { return cutShort(calendar); },
             u"The calendar file \"Family calendar.ics\" is damaged or cut short, so nothing was "
             u"synchronised or deleted.\nPut back a copy"_qs},
        },
        folder);
}

TEST_F(FailedStore, ALotusNotesDatabaseInTroubleIsNamedWithWhy)
{
    const QString ini =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Notes/Data/notes.ini"_qs;
    ASSERT_EQ(support::run(u"vnotes"_qs, {u"create"_qs, u"--ini"_qs, ini}).exitCode, 0);
    // The setting must be stored before the partnership is made, so that the database created
    // above is the one that is used.
    platform::Registry::user().setString(GetEnvironmentControl().GetSettingsKey(), u"NotesIni"_qs,
                                         ini);
    m_pages.notes = true;
    // `kind` stands first because fault() swaps the first argument for "clear"; the rest names the
    // same database when the fault is made and when it is cleared.
    const auto notesFault = [ini](const QString& kind) {
        return fault(u"vnotes"_qs, {kind, u"--ini"_qs, ini, u"names.nsf"_qs});
    };
    // All four are told with the same opening up to the colon. The reason that follows it is not
    // checked here.
    expectEachToldInTheWindow(
        {
            {"notes-held", [&] { return notesFault(u"lock"_qs); },
             u"The Lotus Notes database names.nsf cannot be opened: "_qs},
            {"notes-damaged", [&] { return notesFault(u"damage"_qs); },
             u"The Lotus Notes database names.nsf cannot be opened: "_qs},
            {"notes-emptied",
             [&] {
                 return replaced(QFileInfo(ini).absolutePath() + u"/names.nsf/database.json"_qs,
                                 {});
             },
             u"The Lotus Notes database names.nsf cannot be opened: "_qs},
            // A document's file cut short is damage of the database, not a document deleted.
            {"notes-document-cut-short",
             [&] {
                 // The document is looked up inside the lambda, so it is chosen after the first
                 // run has brought the phone's contacts into the database.
                 return cutShort(firstFileOf(QFileInfo(ini).absolutePath() + u"/names.nsf/notes"_qs,
                                             u"*.json"_qs));
             },
             u"The Lotus Notes database names.nsf cannot be opened: "_qs},
        },
        QFileInfo(ini).absolutePath());
}

TEST_F(FailedStore, WindowsContactsInTroubleAreNamedWithWhy)
{
    const QString folder = platform::knownFolder(platform::Folder::Contacts);
    ASSERT_TRUE(QDir().mkpath(folder));
    m_pages.pcKey = u"WINDOWS7PIM"_qs;
    // `folder` is captured by copy and is the store itself, so the fault is made and cleared on
    // the whole set of contacts, not on one file.
    const auto contactsFault = [folder](const QString& kind) {
        return fault(u"vcontacts"_qs, {kind, folder});
    };
    // The folder starts without contacts made by this test, so the file to empty is looked up only
    // when its trouble begins, after the first run. Its name is not known when the list is
    // written, and the expected text stops at the opening quote.
    expectEachToldInTheWindow(
        {
            {"contacts-held", [&] { return contactsFault(u"lock"_qs); },
             u"Another program is using the contacts of Windows 7 Contacts and Calendar: close "
             u"it, then synchronise again."_qs},
            {"contacts-damaged", [&] { return contactsFault(u"damage"_qs); },
             u"The contacts of Windows 7 Contacts and Calendar cannot be read."_qs},
            {"contacts-file-emptied",
             [&] { return replaced(firstFileOf(folder, u"*.contact"_qs), {}); },
             u"The contact file \""_qs},
        },
        folder);
}

TEST_F(FailedStore, AnAddressBookInTroubleIsNamedWithWhy)
{
    // One entry is seeded before anything else, so that a file already exists when `entry` is
    // looked up below.
    ASSERT_EQ(support::run(u"vwab"_qs, {u"seed"_qs, u"1"_qs, u"--identity"_qs}).exitCode, 0);
    m_pages.addressBook = true;
    const auto bookFault = [](const QString& kind) {
        return fault(u"vwab"_qs, {kind, u"--identity"_qs});
    };
    // Chosen before the runs because its name is part of an expected sentence, which is built
    // together with the list. The lambda then cuts short that same file.
    const QString entry = firstFileOf(platform::knownFolder(platform::Folder::LocalAppData)
                                      + u"/Address Book/Identities/Main Identity"_qs);
    expectEachToldInTheWindow(
        {
            {"address-book-held", [&] { return bookFault(u"lock"_qs); },
             u"The address book of Windows Address Book cannot be opened: another program is "
             u"using its data."_qs},
            {"address-book-damaged", [&] { return bookFault(u"damage"_qs); },
             u"The address book of Windows Address Book cannot be opened: its data are "
             u"damaged."_qs},
            {"address-book-gone",
             [&] {
                 // The whole address book is moved, not one identity in it: the program must take
                 // this for a missing store and not for one whose contacts were all deleted.
                 return movedAside(platform::knownFolder(platform::Folder::LocalAppData)
                                   + u"/Address Book"_qs);
             },
             u"The address book \"Address Book\" is not there, so nothing was synchronised and "
             u"nothing deleted.\nPut it back"_qs},
            {"address-book-entry-cut-short", [&] { return cutShort(entry); },
             u"The address book \"Address Book\" cannot be read: the entry file \"%1\" is "
             u"damaged or cut short.\nPut the contact back"_qs.arg(QFileInfo(entry).fileName())},
        },
        platform::knownFolder(platform::Folder::LocalAppData));
}

TEST_F(FailedStore, TheMailOfTheAddressBookInTroubleIsNamedWithWhy)
{
    ASSERT_EQ(support::run(u"vwab"_qs, {u"seed"_qs, u"1"_qs, u"--identity"_qs}).exitCode, 0);
    // The phone has mail before the first run, so the partnership starts with messages to bring
    // over to the PC.
    m_phone.run(u"seed"_qs, {u"--mails"_qs, u"4"_qs});
    m_pages.addressBook = true;
    m_pages.email = true;
    const QString mail =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail/Main Identity"_qs;
    // A held and a damaged mail store are refused in the same way, so one sentence names both
    // causes and serves both troubles.
    const QString kRefused = u"Windows Mail refused to log on to the mail in \"Main Identity\": "
                             u"another program may be using it, or it may be damaged.\nClose"_qs;
    // Filled by the last trouble in the list and compared after its closing run. A trouble that
    // adds mail must not be put behind it, or the comparison would fail.
    QJsonArray onPhone;
    QByteArray inbox;
    expectEachToldInTheWindow(
        {
            {"mail-held", [&] { return fault(u"vmail"_qs, {u"lock"_qs}); }, kRefused},
            {"mail-damaged", [&] { return fault(u"vmail"_qs, {u"damage"_qs}); }, kRefused},
            {"mail-full",
             [&] {
                 // The mail seeded at the start has been carried over by now. New mail has to wait
                 // on the phone, or the run would have no message to store and the full disk would
                 // not show.
                 m_phone.run(u"seed"_qs, {u"--mails"_qs, u"4"_qs});
                 return fault(u"vmail"_qs, {u"full"_qs});
             },
             u"The disk that holds the mail of Windows Mail is full: no more messages can be "
             u"stored in it.\nMake room"_qs},
            {"mail-inbox-gone", [&] { return movedAside(mail + u"/Inbox"_qs); },
             u"The inbox of Windows Mail cannot be read to its end: another program may be using "
             u"it, or it may be damaged.\nClose"_qs},
            {"mail-gone",
             [&] {
                 // Both sides are recorded before the folder is moved away; afterwards the inbox
                 // could no longer be read.
                 onPhone = m_phone.dump(u"email"_qs);
                 inbox = support::run(u"vmail"_qs, {u"dump"_qs, u"inbox"_qs}).output;
                 return movedAside(mail);
             },
             u"The mail folder \"Main Identity\" of Windows Mail is not there, so nothing was "
             u"synchronised and nothing deleted.\nPut it back"_qs},
        },
        platform::knownFolder(platform::Folder::LocalAppData));
    // Two empty lists would be equal too. This check also fails when the runs above stopped early
    // and the last trouble was never made.
    EXPECT_FALSE(onPhone.isEmpty());
    // A missing mail folder must not count as every message deleted: after the folder is back and
    // one more run is done, phone and inbox hold just what they held before.
    EXPECT_EQ(m_phone.dump(u"email"_qs), onPhone);
    EXPECT_EQ(support::run(u"vmail"_qs, {u"dump"_qs, u"inbox"_qs}).output, inbox);
}

TEST_F(FailedStore, MailThatTheLotusNotesMailBoxDoesNotTakeIsNamedWithWhatToDo)
{
    const QString ini =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Notes/Data/notes.ini"_qs;
    ASSERT_EQ(support::run(u"vnotes"_qs, {u"create"_qs, u"--ini"_qs, ini}).exitCode, 0);
    platform::Registry::user().setString(GetEnvironmentControl().GetSettingsKey(), u"NotesIni"_qs,
                                         ini);
    m_pages.notes = true;
    // The phone writes mail in its outbox for each run in trouble.
    const auto mailBoxFault = [&](const QString& kind) {
        // The mail is written before the fault is made, so it is waiting when the run meets the
        // mail box in trouble.
        m_phone.run(u"seed"_qs, {u"--mails"_qs, u"4"_qs});
        return fault(u"vnotes"_qs, {kind, u"--ini"_qs, ini, u"mail.box"_qs});
    };
    // The second sentence counts 1 message. That holds because the complete run between the two
    // troubles comes after the lock is cleared, so the mail held back by the first is not counted
    // again in the second.
    expectEachToldInTheWindow(
        {
            {"notes-mail-box-held", [&] { return mailBoxFault(u"lock"_qs); },
             u"The phone's e-mails were not sent: MAIL.BOX cannot be opened: "_qs},
            {"notes-mail-box-full", [&] { return mailBoxFault(u"full"_qs); },
             u"The phone's e-mails were not all sent: MAIL.BOX did not take 1 of them: "_qs},
        },
        QFileInfo(ini).absolutePath());
}

TEST_F(FailedStore, AnOutlookProfileInTroubleIsNamedWithWhy)
{
    ASSERT_EQ(support::run(u"vmapi"_qs, {u"create"_qs, u"Work"_qs, u"--default"_qs}).exitCode, 0);
    // The profile gets one contact before the partnership, so that there is a message file to look
    // up and to empty.
    ASSERT_EQ(
        support::run(u"vmapi"_qs, {u"seed"_qs, u"Work"_qs, u"--contacts"_qs, u"1"_qs}).exitCode, 0);
    m_pages.outlook = true;
    const auto profileFault = [](const QString& kind) {
        return fault(u"vmapi"_qs, {kind, u"Work"_qs});
    };
    const QString profile =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/MAPI Profiles/Work"_qs;
    // Looked up once, before the runs: the file emptied by the last trouble and the name in its
    // expected sentence must be the same.
    const QString contact = firstFileOf(profile + u"/Contacts"_qs);
    // An empty profile.json is told as damage of the whole profile, whereas an empty message file
    // is named by itself, with the advice to put that one item back.
    expectEachToldInTheWindow(
        {
            {"outlook-held", [&] { return profileFault(u"lock"_qs); },
             u"Another program is using the Outlook profile \"Work\".\nClose the programs"_qs},
            {"outlook-damaged", [&] { return profileFault(u"damage"_qs); },
             u"The Outlook profile \"Work\" cannot be read: its data is damaged.\nRepair"_qs},
            {"outlook-emptied",
             [&] {
                 return replaced(platform::knownFolder(platform::Folder::LocalAppData)
                                     + u"/MAPI Profiles/Work/profile.json"_qs,
                                 {});
             },
             u"The Outlook profile \"Work\" cannot be read: its data is damaged.\nRepair"_qs},
            {"outlook-message-emptied", [&] { return replaced(contact, {}); },
             u"The Outlook profile \"Work\" cannot be read: the message file \"%1\" is "
             u"empty.\nPut the item back"_qs.arg(QFileInfo(contact).fileName())},
        },
        platform::knownFolder(platform::Folder::LocalAppData));
}

TEST_F(FailedStore, AMessageOfTheInboxThatCannotBeReadIsNamedAndKeptOnThePhone)
{
    ASSERT_EQ(support::run(u"vwab"_qs, {u"seed"_qs, u"1"_qs, u"--identity"_qs}).exitCode, 0);
    // Three messages, so that the one to be damaged has a sound neighbour on each side.
    for (const QString& subject : {u"One"_qs, u"Two"_qs, u"Three"_qs})
        ASSERT_EQ(support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                             u"--subject"_qs, subject})
                      .exitCode,
                  0);
    m_pages.addressBook = true;
    m_pages.email = true;
    // The steps are written out here, not left to expectEachToldInTheWindow, because one
    // unreadable message does not have to fail as a whole store does: the detail line is checked,
    // and the headline of that run is left open.
    makePartnership();
    m_phone.seed(2);
    ASSERT_TRUE(synchronise());
    ASSERT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation complete"_qs);
    const QJsonArray onPhone = m_phone.dump(u"email"_qs);
    // All three must have reached the phone first. Otherwise a message missing later could not be
    // told from one that never arrived.
    ASSERT_EQ(onPhone.size(), 3);

    // The file of the second message is overwritten, as a crash of the mail client can leave it.
    const QString inbox =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail/Main Identity/Inbox"_qs;
    // at(1) is the second file by name, which has to be the message "Two": the test relies on the
    // names sorting in the order of delivery.
    const QString damaged = inbox + u'/' + QDir(inbox).entryList(QDir::Files, QDir::Name).at(1);
    const QByteArray whole = support::readFile(damaged);
    support::writeFile(damaged, "not a message");
    ASSERT_TRUE(synchronise());
    const QString detail = textOf(m_dialog, Dlg::kDetailText);
    // The text is searched for anywhere in the line, starting within the subject, so what stands
    // before "Two" is left open.
    EXPECT_TRUE(detail.contains(u"Two\" in Windows Mail could not be read, so it was "
                                u"kept as it was on both sides."_qs))
        << detail.toStdString();
    support::screenshot(*m_dialog.window(), u"quenlo2-main-failed-store-mail-message-damaged"_qs);
    // The unreadable file must not pass for a deleted or a changed message: the phone still has
    // all three as they were.
    EXPECT_EQ(m_phone.dump(u"email"_qs), onPhone);

    // Only the bytes are put back, without the old time that replaced() would restore. The run
    // must complete all the same and leave the phone's mail as it was.
    support::writeFile(damaged, whole);
    ASSERT_TRUE(synchronise());
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation complete"_qs);
    EXPECT_EQ(m_phone.dump(u"email"_qs), onPhone);
}
