// A run afresh, as after a reset of the partnership or lost anchors, in which both sides give every
// item, between the phone and each PC store over the hard files of the corpus: long lines folded
// in vCard 2.1, escapes, other scripts, zones of the file's own and series with many exceptions.
// Neither side writes again an item that neither side's user changed, as the files in which the
// store keeps its items show by their bytes and the moment of their last write; an item that the
// phone's user changed reaches the store, and in a store that keeps each item in a file of its
// own it is the one file written. The PC store is read by its own dump tool, the phone by its own
// export and by the journal of its item file, which counts every write of an item.

#include "roundtrip.h"

#include "phonetransport.h"

#include "smlserver/support/profile.h"

#include "syncmodel/setup/syncmlsetup.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "virtualphone/core/phonestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using roundtrip::Content;
using roundtrip::Store;

const QString kScripts = QStringLiteral(SLOWRUN_SOURCE);
const QString kCorpusMaker = kScripts + u"/../corpus/make.py"_qs;

/// The largest item that the phone takes: some of the corpus's cards are larger than its own 64 KB.
const QString kLargestItem = u"1048576"_qs;

/// What the phone's user writes into the item that they change.
const QByteArray kChange = "Changed before the run afresh";

struct Trip
{
    Store store;
    const char* name;
    const char* input;
    /// Messages that each side received before the first run, which it carries to the other.
    int mails = 0;
    /// The file is the PC store's own, which the first run carries to the phone: a Windows
    /// Calendar file keeps its own zones.
    bool pcFirst = false;
    /// The properties that a run after a reset names as held differently, each side keeping its
    /// own, since one side keeps them otherwise than the other or not at all.
    const char* heldOtherwise = "";
};

std::ostream& operator<<(std::ostream& out, const Trip& trip)
{
    return out << trip.name << " " << trip.input << (trip.mails ? " with mail" : "")
               << (trip.pcFirst ? " from the PC" : "");
}

/// How a run comes to start afresh: the user reset the partnership, which then compares both
/// sides in full without the pairs of the last run; or the PC's side lost its anchors, so that
/// both sides give every item to the pairs that it keeps.
enum class Afresh { AfterAReset, AfterLostAnchors };

Content contentOf(const Trip& trip)
{
    return QByteArray(trip.input).endsWith(".vcf") ? Content::Contacts : Content::Calendar;
}

std::ostream& operator<<(std::ostream& out, Afresh afresh)
{
    return out << (afresh == Afresh::AfterAReset ? "after a reset" : "after lost anchors");
}

/// Whether the store keeps each item in a file of its own, which a write of the item replaces.
bool keepsAFileForEachItem(Store store)
{
    return store == Store::WindowsContacts || store == Store::AddressBook || store == Store::Outlook
           || store == Store::Notes;
}

/// An item's content lines, each with the lines that its folds carried on, in the order of their
/// text: a store that writes a file of many items anew may put an untouched item's lines in
/// another order, which changes nothing of the item.
QString itemText(const QByteArrayList& lines)
{
    QStringList unfolded;
    for (const QByteArray& line : lines) {
        if ((line.startsWith(' ') || line.startsWith('\t')) && !unfolded.isEmpty())
            unfolded.last() += QString::fromUtf8(line.mid(1));
        else
            unfolded << QString::fromUtf8(line);
    }
    unfolded.sort();
    return unfolded.join(u'\n');
}

/// The items of a file of vCards or iCalendar or vCalendar objects, each the text of its lines
/// from the one that begins it to the one that ends it, sorted; a calendar's items are its
/// events, to-dos and journal entries, and what stands outside them is left out.
QStringList itemsOf(const QByteArray& file)
{
    static const QByteArrayList kKinds = {"VCARD", "VEVENT", "VTODO", "VJOURNAL"};
    QStringList items;
    QByteArrayList item;
    QByteArray kind;
    for (QByteArray line : file.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (kind.isEmpty() && line.startsWith("BEGIN:") && kKinds.contains(line.mid(6)))
            kind = line.mid(6);
        if (kind.isEmpty())
            continue;
        item << line;
        if (line == "END:" + kind) {
            items << itemText(item);
            item.clear();
            kind.clear();
        }
    }
    items.sort();
    return items;
}

/// The name of a content line's property, before its parameters.
QByteArray propertyName(const QByteArray& line)
{
    qsizetype end = 0;
    while (end < line.size() && line.at(end) != ':' && line.at(end) != ';')
        ++end;
    return line.left(end).toUpper();
}

/// The item's lines without those of the property `name`, with the lines that a fold or a soft
/// break of quoted-printable carries on, and `added` before the line that ends `kind`.
QByteArray withProperty(const QByteArray& item, const QByteArray& kind, const QByteArray& name,
                        const QByteArray& added)
{
    QByteArray changed;
    bool dropping = false;
    bool softBreak = false;
    for (QByteArray line : item.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const bool carriedOn = softBreak || line.startsWith(' ') || line.startsWith('\t');
        if (!carriedOn) {
            dropping = propertyName(line) == name;
            softBreak = false;
        }
        const bool quotedPrintable =
            line.toUpper().contains("QUOTED-PRINTABLE") || (carriedOn && softBreak);
        softBreak = quotedPrintable && line.endsWith('=');
        if (line == "END:" + kind)
            changed += added + "\r\n";
        if (!dropping && !line.isEmpty())
            changed += line + "\r\n";
    }
    return changed;
}

/// The parts of an export that each hold one item, in the phone's order.
QByteArrayList exportedItems(const QByteArray& exported, const QByteArray& wrapper)
{
    QByteArrayList items;
    const QByteArray end = "END:" + wrapper;
    qsizetype from = 0;
    while (true) {
        const qsizetype begin = exported.indexOf("BEGIN:" + wrapper, from);
        const qsizetype stop = exported.indexOf(end, begin);
        if (begin < 0 || stop < 0)
            return items;
        from = stop + end.size();
        items << exported.mid(begin, from - begin) + "\r\n";
    }
}

/// How the phone's user changes an item of a trip's content: the phone's store and the object that
/// wraps each of its items in the store's export, the item's own object and the property that the
/// change replaces, the phone's dump that gives the item's uid, and the suffix of the edit's file.
struct PhoneChange
{
    QString store;
    QByteArray wrapper;
    QByteArray kind;
    QByteArray property;
    QString dump;
    QString suffix;
};

/// Quoted-printable of UTF-8 text, a line break as =0D=0A, on one line.
QByteArray quotedPrintable(const QString& text)
{
    QByteArray encoded;
    for (const char byte : QString(text).replace(u'\n', u"\r\n"_qs).toUtf8()) {
        const auto code = static_cast<unsigned char>(byte);
        if (code > 0x20 && code < 0x7F && byte != '=')
            encoded += byte;
        else
            encoded += '=' + QByteArray::number(code, 16).rightJustified(2, '0').toUpper();
    }
    return encoded;
}

/// The line that the change puts in place of its property's. A note keeps its first line, which
/// is its title, so that the note is still the one that it was.
QByteArray changedLine(const PhoneChange& change, const QJsonValue& dumped)
{
    if (change.kind != "VNOTE")
        return change.property + ':' + kChange;
    const QString title = dumped[u"text"_qs].toString().section(u'\n', 0, 0);
    return change.property + ";ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:"
           + quotedPrintable(title + u'\n' + QString::fromUtf8(kChange));
}

PhoneChange changeOf(const Trip& trip)
{
    if (contentOf(trip) == Content::Contacts)
        return {u"Contacts"_qs, "VCARD", "VCARD", "TITLE", u"contacts"_qs, u"vcf"_qs};
    // The phone keeps a journal entry as a note, whose body is the whole of its text: the change
    // keeps its title.
    if (qstrcmp(trip.input, "journals.ics") == 0)
        return {u"Notes"_qs, "VNOTE", "VNOTE", "BODY", u"notes"_qs, u"vnt"_qs};
    // The description, since the Organizer keeps no place of an appointment.
    return {u"Calendar"_qs, "VCALENDAR", "VEVENT", "DESCRIPTION", u"calendar"_qs, u"vcs"_qs};
}

class CorpusAfresh : public testing::TestWithParam<std::tuple<Trip, Afresh>>
{
protected:
    static const Trip& trip() { return std::get<Trip>(GetParam()); }

    void SetUp() override
    {
        m_link.m_phone.set({u"syncml"_qs, u"max-object-size"_qs, kLargestItem});
        const QString input = corpusFile();
        ASSERT_FALSE(input.isEmpty());
        if (!trip().pcFirst) {
            ASSERT_NO_FATAL_FAILURE(importIntoThePhone(input));
        }
        ASSERT_TRUE(m_link.connectPhone());
        m_pc.makeEmpty();
        if (trip().pcFirst) {
            ASSERT_TRUE(m_pc.fill(input)) << "the store cannot take the file";
        }
        if (trip().mails) {
            const QString mails = QString::number(trip().mails);
            ASSERT_TRUE(m_pc.deliverMail(trip().mails));
            m_link.m_phone.run(u"seed"_qs, {u"--mails"_qs, mails});
        }
        m_settings = roundtrip::partnershipWith(m_link, m_pc);
        ASSERT_FALSE(m_settings.isEmpty()) << "the wizard made no partnership";
        const roundtrip::RunReport first = roundtrip::synchronise(m_link, m_settings);
        ASSERT_TRUE(first.succeeded) << first.text.toStdString();
        ASSERT_FALSE(pcItems().isEmpty()) << "the first run carried nothing";
        ASSERT_FALSE(phoneItems().isEmpty()) << "the first run carried nothing";
        if (trip().mails) {
            ASSERT_EQ(m_link.m_phone.dump(u"email"_qs).size(), 2 * trip().mails)
                << "the first run did not carry the mail both ways";
        }
    }

    /// The trip's file of the corpus, made afresh; empty when it could not be made.
    QString corpusFile() const
    {
        const QString folder = support::scratchPath(u"corpus"_qs);
        const support::Finished made =
            support::runPython(u"import runpy, sys\nsys.argv = sys.argv[1:]\n"
                               "runpy.run_path(sys.argv[0], run_name='__main__')\n"_qs,
                               {kCorpusMaker, folder});
        EXPECT_EQ(made.exitCode, 0) << made.errors.constData();
        return made.exitCode == 0 ? QDir(folder).filePath(QString::fromLatin1(trip().input))
                                  : QString();
    }

    /// The file as the phone's user imports it: a calendar as a .vcs file.
    void importIntoThePhone(const QString& input)
    {
        QString file = input;
        if (contentOf(trip()) == Content::Calendar) {
            file =
                QFileInfo(input).path() + u'/' + QFileInfo(input).completeBaseName() + u".vcs"_qs;
            ASSERT_TRUE(QFile::copy(input, file));
        }
        m_link.m_phone.importFiles({file});
    }

    /// The phone's stores that hold the content, as its sync agent names them: a calendar's
    /// journal entries are the phone's notes.
    QStringList phoneStores() const
    {
        if (contentOf(trip()) == Content::Contacts)
            return {u"Contacts"_qs};
        return {u"Calendar"_qs, u"Notes"_qs};
    }

    /// The phone's items, as it sends them.
    QByteArray phoneItems() const
    {
        QByteArray items;
        for (const QString& store : phoneStores())
            items += m_link.m_phone.run(u"export"_qs, {store});
        return items;
    }

    /// How many writes of an item the phone's item file has journaled since it was made, by
    /// python3's sqlite3: each addition, change and deletion, whoever made it.
    qint64 phoneWrites() const
    {
        static const QString kCount = uR"(
import sqlite3, sys
database = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)
row = database.execute("SELECT seq FROM sqlite_sequence WHERE name = 'changes'").fetchone()
print(row[0] if row else 0)
)"_qs;
        const QString items = virtualphone::phoneFolder(m_link.m_phone.serial()) + u"/items.db"_qs;
        return support::readWithPython(kCount, {items}).trimmed().toLongLong();
    }

    QStringList pcItems() const
    {
        const QString file = support::scratchPath(u"pc-items"_qs);
        const QString failure = m_pc.dump(file);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return itemsOf(support::readFile(file));
    }

    support::FileStamps storeFiles() const { return support::fileStamps(m_pc.storePlaces()); }

    /// The phone's user changes the first item of the change's kind.
    void changeOnThePhone()
    {
        const PhoneChange change = changeOf(trip());
        const QByteArrayList exported =
            exportedItems(m_link.m_phone.run(u"export"_qs, {change.store}), change.wrapper);
        const QJsonArray dumped = m_link.m_phone.dump(change.dump);
        for (qsizetype index = 0; index < exported.size() && index < dumped.size(); ++index) {
            const QByteArray& item = exported.at(index);
            if (!item.contains("BEGIN:" + change.kind))
                continue;
            const QByteArray changed = withProperty(item, change.kind, change.property,
                                                    changedLine(change, dumped.at(index)));
            const QString path =
                support::writeFile(support::scratchPath(u"changed."_qs + change.suffix), changed);
            m_link.m_phone.run(u"edit"_qs, {dumped.at(index)[u"uid"_qs].toString(), path});
            return;
        }
        FAIL() << "the phone has no item to change";
    }

    static bool afterAReset() { return std::get<Afresh>(GetParam()) == Afresh::AfterAReset; }

    /// What a run afresh may name as held differently of items that neither side changed:
    /// after a reset, what one side keeps otherwise; after lost anchors, which keep the pairs,
    /// nothing.
    static QStringList heldOtherwise()
    {
        if (!afterAReset())
            return {};
        QStringList names =
            QString::fromUtf8(trip().heldOtherwise).split(u", "_qs, Qt::SkipEmptyParts);
        names.sort();
        return names;
    }

    /// A run afresh: after the user reset the partnership, or after the PC's side lost the
    /// anchors of every store of personal data and mail.
    roundtrip::RunReport runAfresh()
    {
        if (afterAReset())
            return roundtrip::synchronise(m_link, m_settings, true);
        EXPECT_TRUE(smlservertest::forgetClientAnchors(
            m_settings, {syncmodel::kContactStore, syncmodel::kCalendarStore,
                         syncmodel::kNotesStore, syncmodel::kEmailStore}));
        return roundtrip::synchronise(m_link, m_settings);
    }

    /// Both sides before a run: the store's files and items, the phone's items and writes.
    struct Sides
    {
        support::FileStamps files;
        QStringList pc;
        QStringList phone;
        qint64 phoneWrites = 0;
    };
    void expectKeptOnBothSidesAndNamed(const roundtrip::RunReport& afresh, const QString& changed,
                                       const Sides& before);

    PhoneLink m_link{u"KV-500"_qs};
    roundtrip::PcStore m_pc{trip().store, contentOf(trip()), 1};
    QString m_settings;
};

std::string listed(const QStringList& lines)
{
    return lines.join(u"\n"_qs).toStdString();
}

/// The properties that a run's warnings name as held differently on the two sides, each once,
/// sorted.
QStringList namedAsHeldDifferently(const QString& report)
{
    static const QRegularExpression kNamed(u"\" holds (.+) differently in "_qs);
    QStringList names;
    for (auto found = kNamed.globalMatch(report); found.hasNext();) {
        for (const QString& name : found.next().captured(1).split(u", "_qs)) {
            if (!names.contains(name))
                names << name;
        }
    }
    names.sort();
    return names;
}

/// The items that one list holds and the other does not.
struct Difference
{
    QStringList gone;
    QStringList come;
};

Difference differenceOf(const QStringList& before, const QStringList& after)
{
    Difference difference;
    for (const QString& item : before) {
        if (!after.contains(item))
            difference.gone << item;
    }
    for (const QString& item : after) {
        if (!before.contains(item))
            difference.come << item;
    }
    return difference;
}

TEST_P(CorpusAfresh, WritesNoItemAgainThatNeitherSideChanged)
{
    const support::FileStamps files = storeFiles();
    const QStringList pc = pcItems();
    const QByteArray phone = phoneItems();
    const qint64 phoneWritten = phoneWrites();

    const roundtrip::RunReport afresh = runAfresh();
    ASSERT_TRUE(afresh.succeeded) << afresh.text.toStdString();
    EXPECT_EQ(namedAsHeldDifferently(afresh.text), heldOtherwise())
        << "what items that neither side changed are named as holding differently:\n"
        << afresh.text.toStdString();
    const QStringList written = support::changedFiles(files, storeFiles());
    EXPECT_TRUE(written.isEmpty())
        << written.size() << " of " << files.size() << " files of the store written again:\n"
        << listed(written) << "\n"
        << afresh.text.toStdString();
    EXPECT_EQ(pcItems(), pc);
    EXPECT_EQ(phoneItems(), phone);
    EXPECT_EQ(phoneWrites(), phoneWritten) << "the phone was written";
}

/// After a reset the run cannot tell which side changed an item that the two hold differently:
/// each keeps its own, written on neither, and the run names what differs.
void CorpusAfresh::expectKeptOnBothSidesAndNamed(const roundtrip::RunReport& afresh,
                                                 const QString& changed, const Sides& before)
{
    QStringList named = heldOtherwise();
    if (!named.contains(changed))
        named << changed;
    named.sort();
    EXPECT_EQ(namedAsHeldDifferently(afresh.text), named) << afresh.text.toStdString();
    EXPECT_EQ(pcItems(), before.pc);
    EXPECT_EQ(itemsOf(phoneItems()), before.phone);
    EXPECT_EQ(phoneWrites(), before.phoneWrites) << "the phone was written";
    const QStringList written = support::changedFiles(before.files, storeFiles());
    EXPECT_TRUE(written.isEmpty()) << "files of the store written again:\n" << listed(written);
}

TEST_P(CorpusAfresh, CarriesAnItemThatThePhonesUserChangedOrAfterAResetNamesIt)
{
    const qint64 beforeTheChange = phoneWrites();
    ASSERT_NO_FATAL_FAILURE(changeOnThePhone());
    const support::FileStamps files = storeFiles();
    const QStringList pc = pcItems();
    const QByteArray phone = phoneItems();
    const qint64 phoneWritten = phoneWrites();
    ASSERT_GT(phoneWritten, beforeTheChange)
        << "the phone's journal did not count its user's change";

    const roundtrip::RunReport afresh = runAfresh();
    ASSERT_TRUE(afresh.succeeded) << afresh.text.toStdString();
    if (afterAReset()) {
        const QByteArray property = changeOf(trip()).property;
        expectKeptOnBothSidesAndNamed(afresh, QString::fromLatin1(property),
                                      {files, pc, itemsOf(phone), phoneWritten});
        return;
    }
    const auto [gone, come] = differenceOf(pc, pcItems());
    // The Organizer keeps each occurrence of a series as an entry of its own, which the change of
    // the series changes.
    const bool occurrences = trip().store == Store::Organizer;
    if (!occurrences) {
        EXPECT_EQ(come.size(), 1) << "items that the store holds anew:\n" << listed(come);
    }
    ASSERT_FALSE(come.isEmpty()) << "the change did not reach the store";
    for (const QString& item : come)
        EXPECT_TRUE(item.contains(QString::fromUtf8(kChange))) << item.toStdString();
    EXPECT_EQ(gone.size(), come.size()) << "items that the store no longer holds as they were:\n"
                                        << listed(gone);
    if (keepsAFileForEachItem(trip().store)) {
        const QStringList written = support::changedFiles(files, storeFiles());
        EXPECT_EQ(written.size(), 1) << "files of the store written:\n" << listed(written);
    }
    EXPECT_EQ(phoneItems(), phone);
    EXPECT_EQ(phoneWrites(), phoneWritten) << "the phone was written";
}

/// How edit.py names a store whose contacts the PC's user changes in its files.
const char* contactEditor(Store store)
{
    switch (store) {
    case Store::WindowsContacts:
        return "wincontacts";
    case Store::AddressBook:
        return "addressbook";
    case Store::Outlook:
        return "outlook";
    case Store::Notes:
        return "notes";
    case Store::Organizer:
        return "organizer";
    default:
        return nullptr;
    }
}

/// The same runs, with a contact that the PC's user changes before the run afresh.
class PcChangeAfresh : public CorpusAfresh
{
protected:
    /// The family name of a contact of the PC's store, as its dump gives it: the first that holds
    /// no escape.
    QString aFamilyName() const
    {
        for (const QString& item : pcItems()) {
            for (const QString& line : item.split(u'\n')) {
                const QString family = line.mid(2).section(u';', 0, 0);
                if (line.startsWith(u"N:"_qs) && !family.isEmpty() && !family.contains(u'\\'))
                    return family;
            }
        }
        return {};
    }

    /// The PC's user gives the contact of that family name a job title, in the files where the
    /// store's application keeps it.
    void changeOnThePc(const QString& family)
    {
        QString place = m_pc.storePlaces().front();
        if (trip().store == Store::Outlook)
            place += u"/Contacts"_qs;
        // The Organizer keeps its contacts in the file of its calendar.
        if (trip().store == Store::Organizer)
            place = m_pc.calendarEntries();
        const support::Finished edited =
            support::runPython(QString::fromUtf8(support::readFile(kScripts + u"/edit.py"_qs)),
                               {QString::fromUtf8(contactEditor(trip().store)), place, family,
                                u"title"_qs, QString::fromUtf8(kChange)});
        ASSERT_EQ(edited.exitCode, 0) << edited.errors.constData();
    }
};

TEST_P(PcChangeAfresh, CarriesAContactThatThePcsUserChangedOrAfterAResetNamesIt)
{
    const QString family = aFamilyName();
    ASSERT_FALSE(family.isEmpty()) << "no contact on the PC";
    ASSERT_NO_FATAL_FAILURE(changeOnThePc(family));
    const support::FileStamps files = storeFiles();
    const QStringList pc = pcItems();
    const QStringList phone = itemsOf(phoneItems());
    const qint64 phoneWritten = phoneWrites();

    const roundtrip::RunReport afresh = runAfresh();
    ASSERT_TRUE(afresh.succeeded) << afresh.text.toStdString();
    if (afterAReset()) {
        expectKeptOnBothSidesAndNamed(afresh, u"TITLE"_qs, {files, pc, phone, phoneWritten});
        return;
    }
    const auto [gone, come] = differenceOf(phone, itemsOf(phoneItems()));
    ASSERT_EQ(come.size(), 1) << "items that the phone holds anew:\n" << listed(come);
    EXPECT_TRUE(come.front().contains(u"TITLE:"_qs + QString::fromUtf8(kChange)))
        << come.front().toStdString();
    EXPECT_EQ(gone.size(), 1) << "items that the phone no longer holds as they were:\n"
                              << listed(gone);
    EXPECT_EQ(phoneWrites(), phoneWritten + 1) << "the phone's items written";
    EXPECT_EQ(pcItems(), pc);
    const QStringList written = support::changedFiles(files, storeFiles());
    EXPECT_TRUE(written.isEmpty()) << "files of the store written again:\n" << listed(written);
}

constexpr Trip kPcChangeTrips[] = {
    {Store::WindowsContacts, "WindowsContacts", "folds.vcf"},
    {Store::WindowsContacts, "WindowsContacts", "scripts.vcf"},
    {Store::WindowsContacts, "WindowsContacts", "mapping.vcf"},
    {Store::AddressBook, "AddressBook", "folds.vcf"},
    {Store::AddressBook, "AddressBook", "scripts.vcf"},
    {Store::AddressBook, "AddressBook", "mapping.vcf", 0, false, "N, TEL"},
    {Store::Outlook, "Outlook", "folds.vcf"},
    {Store::Outlook, "Outlook", "scripts.vcf"},
    {Store::Outlook, "Outlook", "mapping.vcf"},
    {Store::Notes, "Notes", "folds.vcf"},
    {Store::Notes, "Notes", "scripts.vcf"},
    {Store::Notes, "Notes", "mapping.vcf"},
    {Store::Organizer, "Organizer", "mapping.vcf"},
    {Store::Organizer, "Organizer", "numbers.vcf"},
};

constexpr Trip kTrips[] = {
    {Store::WindowsContacts, "WindowsContacts", "folds.vcf"},
    {Store::WindowsContacts, "WindowsContacts", "escapes.vcf"},
    {Store::WindowsContacts, "WindowsContacts", "scripts.vcf"},
    {Store::WindowsContacts, "WindowsContacts", "long.vcf"},
    {Store::WindowsContacts, "WindowsContacts", "mapping.vcf"},
    {Store::WindowsContacts, "WindowsContacts", "softbreaks.vcf"},
    {Store::AddressBook, "AddressBook", "folds.vcf"},
    {Store::AddressBook, "AddressBook", "escapes.vcf"},
    {Store::AddressBook, "AddressBook", "scripts.vcf"},
    {Store::AddressBook, "AddressBook", "long.vcf"},
    // The address book keeps no suffix of a name and no number of no kind.
    {Store::AddressBook, "AddressBook", "mapping.vcf", 0, false, "N, TEL"},
    {Store::AddressBook, "AddressBook", "softbreaks.vcf"},
    {Store::Outlook, "Outlook", "folds.vcf"},
    {Store::Outlook, "Outlook", "escapes.vcf"},
    {Store::Outlook, "Outlook", "scripts.vcf"},
    {Store::Outlook, "Outlook", "mapping.vcf"},
    {Store::Outlook, "Outlook", "softbreaks.vcf"},
    // Outlook gives each message a priority, which the phone does not keep.
    {Store::Outlook, "Outlook", "scripts.vcf", 3, false, "PRIORITY"},
    {Store::Notes, "Notes", "folds.vcf"},
    {Store::Notes, "Notes", "escapes.vcf"},
    {Store::Notes, "Notes", "scripts.vcf"},
    {Store::Notes, "Notes", "mapping.vcf"},
    {Store::Notes, "Notes", "softbreaks.vcf"},
    {Store::Organizer, "Organizer", "mapping.vcf"},
    {Store::Organizer, "Organizer", "numbers.vcf"},
    {Store::WindowsCalendar, "WindowsCalendar", "zones.ics"},
    {Store::WindowsCalendar, "WindowsCalendar", "recurrence.ics"},
    {Store::WindowsCalendar, "WindowsCalendar", "scripts.ics"},
    {Store::WindowsCalendar, "WindowsCalendar", "described.ics"},
    {Store::WindowsCalendar, "WindowsCalendar", "exceptions.ics"},
    {Store::WindowsCalendar, "WindowsCalendar", "zones.ics", 0, true},
    {Store::WindowsCalendar, "WindowsCalendar", "recurrence.ics", 0, true},
    {Store::WindowsCalendar, "WindowsCalendar", "exceptions.ics", 0, true},
    {Store::WindowsCalendar, "WindowsCalendar", "scripts.ics", 0, true},
    {Store::Outlook, "Outlook", "zones.ics"},
    {Store::Outlook, "Outlook", "recurrence.ics"},
    // Outlook and the Organizer date each note, which the phone does not.
    {Store::Outlook, "Outlook", "scripts.ics", 0, false, "DATE"},
    {Store::Outlook, "Outlook", "journals.ics", 0, false, "DATE"},
    {Store::Outlook, "Outlook", "exceptions.ics"},
    {Store::Notes, "Notes", "zones.ics"},
    {Store::Notes, "Notes", "recurrence.ics"},
    {Store::Notes, "Notes", "exceptions.ics"},
    // Lotus Notes carries no notes: the journal entries stay on the phone.
    {Store::Notes, "Notes", "scripts.ics"},
    {Store::Organizer, "Organizer", "zones.ics"},
    {Store::Organizer, "Organizer", "recurrence.ics"},
    {Store::Organizer, "Organizer", "exceptions.ics"},
    {Store::Organizer, "Organizer", "journals.ics", 0, false, "DATE"},
};

std::string nameOf(const testing::TestParamInfo<std::tuple<Trip, Afresh>>& info)
{
    const auto& [trip, afresh] = info.param;
    QString input = QString::fromLatin1(trip.input);
    input.replace(u'.', u'_');
    return std::string(trip.name) + '_' + input.toStdString() + (trip.mails ? "_WithMail" : "")
           + (trip.pcFirst ? "_FromThePc" : "")
           + (afresh == Afresh::AfterAReset ? "_AfterAReset" : "_AfterLostAnchors");
}

const auto kEitherStart = testing::Values(Afresh::AfterAReset, Afresh::AfterLostAnchors);

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusAfresh,
                         testing::Combine(testing::ValuesIn(kTrips), kEitherStart), nameOf);
INSTANTIATE_TEST_SUITE_P(Corpus, PcChangeAfresh,
                         testing::Combine(testing::ValuesIn(kPcChangeTrips), kEitherStart), nameOf);

} // namespace
