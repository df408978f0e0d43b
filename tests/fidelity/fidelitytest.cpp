// Items that other programs wrote, carried along each path of stores by sync-roundtrip through
// whole synchronisations, and compared field by field with what went in by readers that share no
// code with the suite: python3-vobject, python3-icalendar, and for vCard 2.1 and vCalendar 1.0 a
// reader of their own unfolding rules. A field may differ only where the table of fields in the
// documentation says that a store on the way cannot hold it.

#include "comparison.h"
#include "roundtrip/tablerows.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

using namespace fidelity;

struct Trip
{
    const char* path;
    const char* input;
    /// The stores on the way, as the table names them: the first and the middle one.
    const char* first;
    const char* middle;
    const char* phone = "KV-500";
};

/// The stores of the trip's rows, and for a KV-40 the rows that name such a phone.
QStringList storesOf(const Trip& trip)
{
    QStringList stores{QString::fromLatin1(trip.first), QString::fromLatin1(trip.middle)};
    if (qstrcmp(trip.phone, "KV-40") != 0)
        return stores;
    return stores << rowsWithoutSyncML();
}

/// The names of the store's rows on the trip: a KV-40's beside the phone's own.
QStringList rowNamesOf(const Trip& trip, const char* store)
{
    QStringList names{QString::fromLatin1(store)};
    if (qstrcmp(store, "Phone") == 0 && qstrcmp(trip.phone, "KV-40") == 0)
        names << rowsWithoutSyncML();
    return names;
}

/// The comparison's `option` for each name of the store along the way: "--from=Phone" for the
/// store that the items come from, "--output=Outlook=middle.vcf" for one whose items `file` holds,
/// so that a field that a store writes of its own is the store's that wrote it.
QStringList alongTheWay(const Trip& trip, const char* store, const QString& option,
                        const QString& file = {})
{
    QStringList arguments;
    for (const QString& name : rowNamesOf(trip, store))
        arguments << option + name + (file.isEmpty() ? QString() : u'=' + file);
    return arguments;
}

/// A field that trips lose through a fault that is not mended yet, which no row of the table may
/// excuse: it is allowed on the trips of its files through its stores, and named in the test's
/// record, until the mend takes its line out.
struct Unmended
{
    /// The files and the stores, as the table names them, each list parted by commas.
    const char* inputs;
    const char* stores;
    const char* field;
    const char* fault;
};

// None at present: a fault that a trip shows goes here with its files, stores and field.
constexpr std::initializer_list<Unmended> kUnmended = {};

bool listed(const char* list, const char* name)
{
    return QString::fromLatin1(list).split(u',').contains(QString::fromLatin1(name));
}

/// The faults not yet mended that lose a field on the trip.
std::vector<const Unmended*> unmendedOn(const Trip& trip)
{
    std::vector<const Unmended*> found;
    for (const Unmended& fault : kUnmended) {
        const bool onTheWay = listed(fault.stores, trip.first) || listed(fault.stores, trip.middle);
        if (listed(fault.inputs, trip.input) && onTheWay)
            found.push_back(&fault);
    }
    return found;
}

/// The --allow= arguments of the fields that the trip loses through a fault not yet mended, which
/// the test records.
QStringList allowances(const Trip& trip)
{
    QStringList allowed;
    QStringList faults;
    for (const Unmended* fault : unmendedOn(trip)) {
        allowed << u"--allow="_qs + QString::fromLatin1(fault->field);
        faults << QString::fromLatin1(fault->field) + u": "_qs + QString::fromLatin1(fault->fault);
    }
    if (!faults.isEmpty())
        testing::Test::RecordProperty("unmended", faults.join(u"; "_qs).toStdString());
    return allowed;
}

/// The key of a field in the comparison's report: the field without the kind of its item and
/// the place after which a store drops its values ("TEL;CELL#2" is reported as "TEL;CELL").
QString reportedKey(const QString& field)
{
    static const QRegularExpression kind(u"^(VCARD|VEVENT|VTODO|VJOURNAL)\\."_qs);
    static const QRegularExpression place(u"#\\d+$"_qs);
    return QString(field).remove(kind).remove(place);
}

/// A field that a store drops and the run that writes the item names, as a row of the table of
/// fields says, quoting the words of the warning.
struct NamedLoss
{
    QString store;
    QString field;
    QString words;
};

/// The rows of the table of fields that name the fields that a store drops, "named as a warning"
/// in the words that the row quotes, also where it keeps them as another field while that has a
/// place free: a loss that the run names is a row, not a fault.
std::vector<NamedLoss> namedLosses()
{
    static const QRegularExpression kRow(
        u"^\\| ([^|]+?) \\| ((?:`[^`]+`(?:, | and |, and )?)+) \\| "
        "(?:kept as `[^`]+` or )?dropped, named as a warning "
        "\\|[^|]*\\(\"([^\"]+)\"\\)"_qs);
    static const QRegularExpression kField(u"`([^`]+)`"_qs);
    std::vector<NamedLoss> losses;
    const QString table = QString::fromUtf8(support::readFile(fieldTable()));
    for (const QString& line : table.split(u'\n')) {
        const QRegularExpressionMatch row = kRow.match(line);
        if (!row.hasMatch())
            continue;
        for (auto field = kField.globalMatch(row.captured(2)); field.hasNext();)
            losses.push_back({row.captured(1), field.next().captured(1), row.captured(3)});
    }
    return losses;
}

/// Whether the comparison allowed the middle store to leave the field out of an item.
bool reportedAsNotHeld(const QString& reports, const NamedLoss& loss)
{
    const QString key = u": "_qs + reportedKey(loss.field) + u' ';
    const QString notHeld = u"not held by "_qs + loss.store;
    for (const QString& line : reports.split(u'\n')) {
        const bool byTheStore =
            line.contains(notHeld + u':') || line.contains(notHeld + u" (allowed)"_qs);
        if (line.contains(key) && byTheStore && line.endsWith(u"(allowed)"_qs))
            return true;
    }
    return false;
}

/// The texts of the runs that sync-roundtrip made, one after the other.
QString runResults(const QString& output)
{
    QString results;
    for (const QString& name : QDir(output).entryList({u"result*.txt"_qs}, QDir::Files))
        results += QString::fromUtf8(support::readFile(QDir(output).filePath(name)));
    return results;
}

/// Whether the texts of the runs hold the row's words of a warning. A warning that names a list
/// of fields ("...keeps: TEL;MODEM.") may name them among others, each with its count where it
/// names it more than once: "...keeps: IMPP (2), TEL;MODEM.".
bool holdsWarning(const QString& results, const QString& words)
{
    if (results.contains(words))
        return true;
    static const QRegularExpression listed(u"^(.*: )(.+)\\.$"_qs);
    const QRegularExpressionMatch quoted = listed.match(words);
    if (!quoted.hasMatch())
        return false;
    const QStringList wanted = quoted.captured(2).split(u", "_qs);
    static const QRegularExpression counted(u" \\(\\d+\\)$"_qs);
    for (const QString& line : results.split(u'\n')) {
        if (!line.startsWith(quoted.captured(1)) || !line.endsWith(u'.'))
            continue;
        QStringList named = line.mid(quoted.captured(1).size()).chopped(1).split(u", "_qs);
        for (QString& field : named)
            field.remove(counted);
        const auto isNamed = [&named](const QString& field) { return named.contains(field); };
        if (std::all_of(wanted.begin(), wanted.end(), isNamed))
            return true;
    }
    return false;
}

/// Each field that the middle store left out and that its row says the run names is named, in
/// the row's words, by a run of the trip.
void expectNamedLosses(const Trip& trip, const QString& reports, const QString& output)
{
    const QString middle = QString::fromLatin1(trip.middle);
    const QString results = runResults(output);
    for (const NamedLoss& loss : namedLosses()) {
        if (loss.store == middle && reportedAsNotHeld(reports, loss)) {
            EXPECT_TRUE(holdsWarning(results, loss.words))
                << loss.store.toStdString() << " left out " << loss.field.toStdString()
                << " without the warning \"" << loss.words.toStdString() << "\"";
        }
    }
}

/// Each fault not yet mended still loses its field on the trip, which the comparison's reports
/// name as allowed by the caller: once it is mended, its line goes from the list.
void expectStillUnmended(const Trip& trip, const QString& reports)
{
    for (const Unmended* fault : unmendedOn(trip)) {
        const QString allowed =
            u": "_qs + reportedKey(fault->field) + u" not held by the caller"_qs;
        EXPECT_TRUE(reports.contains(allowed))
            << "the trip no longer shows that " << fault->fault << " (" << fault->field
            << "): take its line out of the faults not yet mended";
    }
}

std::ostream& operator<<(std::ostream& out, const Trip& trip)
{
    return out << trip.path << " " << trip.input << " " << trip.phone;
}

/// The file of the store's items that sync-roundtrip wrote: "middle.vcf", "last.ics".
QString itemFile(const QString& folder, const char* stem, const char* store, const QString& input)
{
    QString suffix = u".vcf"_qs;
    if (!input.endsWith(suffix))
        suffix = qstrcmp(store, "Phone") == 0 ? u".vcs"_qs : u".ics"_qs;
    return QDir(folder).filePath(QString::fromLatin1(stem) + suffix);
}

/// What the trip's stores are compared with: its input, or where it starts on the PC, the first
/// store as its user filled it, who types only what the store's window has a place for.
QString startingItems(const Trip& trip, const QString& input, const QString& output)
{
    if (qstrcmp(trip.first, "Phone") == 0)
        return input;
    return itemFile(output, "filled", trip.first, input);
}

class Fidelity : public testing::TestWithParam<Trip>
{
};

/// The trip's run through sync-roundtrip, into `output`.
support::Finished travel(const Trip& trip, const QString& input, const QString& output)
{
    return support::run(QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
                        {u"--phone="_qs + QString::fromLatin1(trip.phone),
                         QString::fromLatin1(trip.path), input, output});
}

/// The trip of the corpus's file, into `output`: every field that the stores hold arrives as it
/// left, and every one that they drop and name is named.
void travelTheCorpus(const Trip& trip, const QString& output)
{
    const QString input = QDir(corpus()).filePath(QString::fromLatin1(trip.input));
    const support::Finished travelled = travel(trip, input, output);
    ASSERT_EQ(travelled.exitCode, 0)
        << travelled.output.constData() << travelled.errors.constData();
    const QStringList stores = storesOf(trip);
    const QString start = startingItems(trip, input, output);
    const QString middleFile = itemFile(output, "middle", trip.middle, input);
    const QString lastFile = itemFile(output, "last", trip.first, input);
    // What the first store sent is seen in no file.
    const QStringList toTheMiddle = stores + allowances(trip)
                                    + alongTheWay(trip, trip.first, u"--from="_qs)
                                    + alongTheWay(trip, trip.middle, u"--output="_qs, middleFile);
    const QString middle = expectSame(start, middleFile, toTheMiddle);
    const QString last = expectSame(
        start, lastFile, toTheMiddle + alongTheWay(trip, trip.first, u"--output="_qs, lastFile));
    expectStillUnmended(trip, middle + u'\n' + last);
    expectNamedLosses(trip, middle + u'\n' + last, output);
}

TEST_P(Fidelity, EveryFieldThatTheStoresHoldArrivesAsItLeft)
{
    travelTheCorpus(GetParam(), support::scratchPath(u"trip"_qs));
}

constexpr Trip kSingleTrips[] = {
    {"phone-wincontacts-phone", "mapping.vcf", "Phone", "Windows Contacts"},
    {"phone-wincontacts-phone", "scripts.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "mapping.vcf", "Phone", "Address book"},
    {"phone-addressbook-phone", "scripts.vcf", "Phone", "Address book"},
    {"phone-outlook-phone", "scripts.vcf", "Phone", "Outlook"},
    {"phone-wincontacts-phone", "folds.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "folds.vcf", "Phone", "Address book"},
    {"phone-outlook-phone", "folds.vcf", "Phone", "Outlook"},
    {"phone-wincontacts-phone", "long.vcf", "Phone", "Windows Contacts"},
    {"phone-wincontacts-phone", "photo.vcf", "Phone", "Windows Contacts"},
    {"phone-outlook-phone", "photo.vcf", "Phone", "Outlook"},
    {"phone-addressbook-phone", "photo.vcf", "Phone", "Address book"},
    {"phone-organizer-phone", "photo.vcf", "Phone", "Organizer"},
    {"phone-notes-phone", "photo.vcf", "Phone", "Lotus Notes"},
    {"phone-addressbook-phone", "long.vcf", "Phone", "Address book"},
    {"wincalendar-phone-wincalendar", "described.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "zones.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "zones.ics", "Phone", "Windows Calendar"},
    {"phone-notes-phone", "scripts.vcf", "Phone", "Lotus Notes"},
    {"phone-notes-phone", "folds.vcf", "Phone", "Lotus Notes"},
    {"phone-notes-phone", "long.vcf", "Phone", "Lotus Notes"},
    {"wincalendar-phone-wincalendar", "recurrence.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "recurrence.ics", "Phone", "Windows Calendar"},
    {"phone-wincontacts-phone", "escapes.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "escapes.vcf", "Phone", "Address book"},
    {"phone-outlook-phone", "escapes.vcf", "Phone", "Outlook"},
    {"phone-notes-phone", "escapes.vcf", "Phone", "Lotus Notes"},
    {"phone-wincalendar-phone", "described.ics", "Phone", "Windows Calendar"},
    {"phone-notes-phone", "zones.ics", "Phone", "Lotus Notes"},
    {"phone-notes-phone", "described.ics", "Phone", "Lotus Notes"},
    {"phone-notes-phone", "recurrence.ics", "Phone", "Lotus Notes"},
    {"wincalendar-phone-wincalendar", "days.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "days.ics", "Phone", "Windows Calendar"},
    {"phone-notes-phone", "days.ics", "Phone", "Lotus Notes"},
    {"phone-wincontacts-phone", "nickname.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "nickname.vcf", "Phone", "Address book"},
    {"phone-outlook-phone", "nickname.vcf", "Phone", "Outlook"},
    {"phone-notes-phone", "nickname.vcf", "Phone", "Lotus Notes"},
    {"phone-wincontacts-phone", "kinds.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "kinds.vcf", "Phone", "Address book"},
    {"phone-notes-phone", "kinds.vcf", "Phone", "Lotus Notes"},
    {"phone-outlook-phone", "mapping.vcf", "Phone", "Outlook"},
    {"phone-notes-phone", "mapping.vcf", "Phone", "Lotus Notes"},
    {"phone-wincontacts-phone", "rows.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "rows.vcf", "Phone", "Address book"},
    {"phone-notes-phone", "rows.vcf", "Phone", "Lotus Notes"},
    {"phone-outlook-phone", "rows.vcf", "Phone", "Outlook"},
    {"phone-organizer-phone", "mapping.vcf", "Phone", "Organizer"},
    {"phone-organizer-phone", "rows.vcf", "Phone", "Organizer"},
    {"phone-organizer-phone", "nickname.vcf", "Phone", "Organizer"},
    {"phone-wincontacts-phone", "numbers.vcf", "Phone", "Windows Contacts"},
    {"phone-outlook-phone", "numbers.vcf", "Phone", "Outlook"},
    {"phone-notes-phone", "numbers.vcf", "Phone", "Lotus Notes"},
    {"phone-organizer-phone", "numbers.vcf", "Phone", "Organizer"},
    {"phone-outlook-phone", "sip.vcf", "Phone", "Outlook"},
    {"wincalendar-phone-wincalendar", "times.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "places.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "firsts.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "todos.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "phone.vcs", "Phone", "Windows Calendar"},
    {"phone-notes-phone", "times.ics", "Phone", "Lotus Notes"},
    {"phone-outlook-phone", "described.ics", "Phone", "Outlook"},
    {"phone-outlook-phone", "zones.ics", "Phone", "Outlook"},
    {"phone-outlook-phone", "recurrence.ics", "Phone", "Outlook"},
    {"phone-outlook-phone", "days.ics", "Phone", "Outlook"},
    {"phone-outlook-phone", "times.ics", "Phone", "Outlook"},
    {"phone-outlook-phone", "phone.vcs", "Phone", "Outlook"},
    {"phone-organizer-phone", "zones.ics", "Phone", "Organizer"},
    {"phone-organizer-phone", "times.ics", "Phone", "Organizer"},
    {"phone-notes-phone", "phone.vcs", "Phone", "Lotus Notes"},
    {"phone-outlook-phone", "addresses.vcf", "Phone", "Outlook"},
    {"phone-outlook-phone", "journals.ics", "Phone", "Outlook"},
    {"wincalendar-phone-wincalendar", "scripts.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "changes.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "changes.ics", "Phone", "Windows Calendar"},
    {"phone-wincalendar-phone", "scripts.ics", "Phone", "Windows Calendar"},
    {"phone-outlook-phone", "scripts.ics", "Phone", "Outlook"},
    {"phone-notes-phone", "scripts.ics", "Phone", "Lotus Notes"},
    {"phone-organizer-phone", "journals.ics", "Phone", "Organizer"},
    {"phone-notes-phone", "journals.ics", "Phone", "Lotus Notes"},
    {"phone-organizer-phone", "recurrence.ics", "Phone", "Organizer"},
    {"phone-organizer-phone", "described.ics", "Phone", "Organizer"},
    {"phone-organizer-phone", "days.ics", "Phone", "Organizer"},
    {"phone-organizer-phone", "phone.vcs", "Phone", "Organizer"},
    {"phone-wincontacts-phone", "softbreaks.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "softbreaks.vcf", "Phone", "Address book"},
    {"phone-outlook-phone", "softbreaks.vcf", "Phone", "Outlook"},
    {"phone-notes-phone", "softbreaks.vcf", "Phone", "Lotus Notes"},
    {"wincalendar-phone-wincalendar", "exceptions.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "exceptions.ics", "Phone", "Windows Calendar"},
    {"phone-outlook-phone", "exceptions.ics", "Phone", "Outlook"},
};

/// A file that runs along the calendar paths, through Windows Calendar both ways when it is an
/// iCalendar file, which is all that Windows Calendar takes.
struct AlongCalendarStores
{
    const char* input;
    bool windowsCalendarFirst = true;
};

/// The file along every path that starts on the phone and goes through a contact store.
void addContactStoreTrips(std::vector<Trip>& trips, const char* input, const char* phone = "KV-500")
{
    trips.push_back({"phone-wincontacts-phone", input, "Phone", "Windows Contacts", phone});
    trips.push_back({"phone-addressbook-phone", input, "Phone", "Address book", phone});
    trips.push_back({"phone-outlook-phone", input, "Phone", "Outlook", phone});
    trips.push_back({"phone-notes-phone", input, "Phone", "Lotus Notes", phone});
    trips.push_back({"phone-organizer-phone", input, "Phone", "Organizer", phone});
}

/// The contact stores that a user fills, with the path that starts on each.
struct FilledStore
{
    const char* path;
    const char* store;
};

constexpr FilledStore kFilledStores[] = {
    {"wincontacts-phone-wincontacts", "Windows Contacts"},
    {"addressbook-phone-addressbook", "Address book"},
    {"outlook-phone-outlook", "Outlook"},
    {"notes-phone-notes", "Lotus Notes"},
    {"organizer-phone-organizer", "Organizer"},
};

/// The same file along every path that starts on a contact store, which its user fills.
void addTripsFromContactStores(std::vector<Trip>& trips, const char* input,
                               const char* phone = "KV-500")
{
    for (const FilledStore& filled : kFilledStores)
        trips.push_back({filled.path, input, filled.store, "Phone", phone});
}

/// An iCalendar file along the paths that start on Lotus Notes and the Organizer, whose users
/// type its entries into their calendars.
void addTripsFromCalendarStores(std::vector<Trip>& trips, const char* input, const char* phone)
{
    trips.push_back({"notes-phone-notes", input, "Lotus Notes", "Phone", phone});
    trips.push_back({"organizer-phone-organizer", input, "Organizer", "Phone", phone});
}

void addCalendarStoreTrips(std::vector<Trip>& trips, const AlongCalendarStores& file,
                           const char* phone = "KV-500")
{
    if (file.windowsCalendarFirst)
        trips.push_back(
            {"wincalendar-phone-wincalendar", file.input, "Windows Calendar", "Phone", phone});
    trips.push_back({"phone-wincalendar-phone", file.input, "Phone", "Windows Calendar", phone});
    trips.push_back({"phone-outlook-phone", file.input, "Phone", "Outlook", phone});
    trips.push_back({"phone-notes-phone", file.input, "Phone", "Lotus Notes", phone});
    trips.push_back({"phone-organizer-phone", file.input, "Phone", "Organizer", phone});
    if (file.windowsCalendarFirst)
        addTripsFromCalendarStores(trips, file.input, phone);
}

std::vector<Trip> everyTrip()
{
    std::vector<Trip> trips(std::begin(kSingleTrips), std::end(kSingleTrips));
    // The wide files: every property and parameter of each format, and the folds of every length
    // around a line's 75 octets, along every path.
    for (const char* input :
         {"wide30.vcf", "wide21.vcf", "folds30.vcf", "rare21.vcf", "rare30.vcf"})
        addContactStoreTrips(trips, input);
    // A home mobile beside a mobile, which a store that keeps one mobile names.
    addContactStoreTrips(trips, "mobiles.vcf");
    // The wide files from each contact store, as its user filled it.
    for (const char* input : {"wide30.vcf", "wide21.vcf", "folds30.vcf"})
        addTripsFromContactStores(trips, input);
    // The wide calendars, and alarms of events and to-dos that show a text beside ones that
    // sound, which stay of their kinds, one to an entry, and ring when they rang; and events whose
    // texts and attachments fold at every length around a line's 75 octets.
    for (const AlongCalendarStores& file :
         {AlongCalendarStores{"wide.ics"}, AlongCalendarStores{"wide.vcs", false},
          AlongCalendarStores{"alarms.ics"}, AlongCalendarStores{"rare.ics"},
          AlongCalendarStores{"rare.vcs", false}, AlongCalendarStores{"folds.ics"}})
        addCalendarStoreTrips(trips, file);
    // The wide files with a phone synchronised without SyncML too.
    for (const char* input :
         {"wide30.vcf", "wide21.vcf", "folds30.vcf", "rare21.vcf", "rare30.vcf", "mobiles.vcf"})
        addContactStoreTrips(trips, input, "KV-40");
    for (const char* input : {"wide30.vcf", "wide21.vcf", "folds30.vcf", "mobiles.vcf"})
        addTripsFromContactStores(trips, input, "KV-40");
    // The wide calendars, the alarms and the folds with a phone synchronised without SyncML too.
    for (const AlongCalendarStores& file :
         {AlongCalendarStores{"wide.ics"}, AlongCalendarStores{"wide.vcs", false},
          AlongCalendarStores{"alarms.ics"}, AlongCalendarStores{"folds.ics"}})
        addCalendarStoreTrips(trips, file, "KV-40");
    // Series, the days that they leave out, to-dos and whole days, typed into Lotus Notes and
    // the Organizer, with either phone; and series that no repeat window can say, which Notes'
    // user types as a list of dates and the Organizer's as occurrences.
    for (const char* phone : {"KV-500", "KV-40"}) {
        for (const char* input : {"described.ics", "recurrence.ics", "exceptions.ics", "todos.ics",
                                  "days.ics", "places.ics", "fifth.ics", "firsts.ics"})
            addTripsFromCalendarStores(trips, input, phone);
    }
    // Series on weeks that a phone does not have, the fifth, the second from the end, the first
    // and the fifth, and the first and the last, from Windows Calendar and Outlook too, with
    // either phone: from every calendar that a user fills.
    for (const char* phone : {"KV-500", "KV-40"}) {
        trips.push_back(
            {"wincalendar-phone-wincalendar", "fifth.ics", "Windows Calendar", "Phone", phone});
        trips.push_back({"outlook-phone-outlook", "fifth.ics", "Outlook", "Phone", phone});
    }
    // To-dos done without the time they were done, or with that time alone, and with no date at
    // all, along every calendar path, Outlook's among them, with either phone: each stays done.
    for (const char* phone : {"KV-500", "KV-40"}) {
        for (const char* input : {"done.ics", "undated.ics"}) {
            addCalendarStoreTrips(trips, {input}, phone);
            trips.push_back({"outlook-phone-outlook", input, "Outlook", "Phone", phone});
        }
    }
    // Notepad pages of the Organizer, a long one among them, which a KV-40 holds the start of.
    for (const char* phone : {"KV-500", "KV-40"})
        trips.push_back({"organizer-phone-organizer", "journals.ics", "Organizer", "Phone", phone});
    return trips;
}

const std::vector<Trip> kTrips = everyTrip();

INSTANTIATE_TEST_SUITE_P(Corpus, Fidelity, testing::ValuesIn(kTrips));

/// The words that the table of fields quotes for a phone's due date made from a to-do's start,
/// which the run that writes the to-do there says.
QString dueFromStartWords()
{
    static const QRegularExpression kRow(
        u"^\\| Phone synchronised without SyncML \\| `VTODO.DUE` \\| made from its start where it "
        "has none, named as a warning \\|[^|]*\\(\"([^\"]+)\"\\)"_qs);
    const QString table = QString::fromUtf8(support::readFile(fieldTable()));
    for (const QString& line : table.split(u'\n')) {
        if (const QRegularExpressionMatch row = kRow.match(line); row.hasMatch())
            return row.captured(1);
    }
    return {};
}

/// Each to-do of the first store's file after the trip, as its summary, its start and its due
/// time on the PC's clock, "-" for none.
QString toDoTimes(const QString& file)
{
    const support::Finished read = support::runPython(
        u"import sys, icalendar\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "def local(todo, name):\n"
        "    when = todo.get(name)\n"
        "    return when.dt.astimezone().strftime('%H:%M') if when else '-'\n"
        "for todo in sorted(cal.walk('VTODO'), key=lambda todo: str(todo['SUMMARY'])):\n"
        "    print(todo['SUMMARY'], local(todo, 'DTSTART'), local(todo, 'DUE'))\n"_qs,
        {file});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    return QString::fromUtf8(read.output);
}

TEST(DueFromItsStart, AToDoThatOnlyBeginsReachesAPhoneWithoutStartsDueThenNamedInTheWordsOfItsRow)
{
    const QString words = dueFromStartWords();
    ASSERT_FALSE(words.isEmpty()) << "the table of fields quotes no warning for the due date";
    const Trip trip{"wincalendar-phone-wincalendar", "todos.ics", "Windows Calendar", "Phone",
                    "KV-40"};
    const QString output = support::scratchPath(u"trip"_qs);
    ASSERT_NO_FATAL_FAILURE(travelTheCorpus(trip, output));
    const QString results = runResults(output);
    for (const char* summary : {"Water the plants", "Sort the archive"}) {
        EXPECT_TRUE(results.contains(u'"' + QString::fromLatin1(summary) + u"\" "_qs + words))
            << summary << " went to the phone unnamed:\n"
            << results.toStdString();
    }
    for (const char* summary : {"File the report", "Call the framer"}) {
        EXPECT_FALSE(results.contains(u'"' + QString::fromLatin1(summary) + u"\" "_qs + words))
            << summary << " is due already, and named as due at its start";
    }
    // The phone held it due when it began, which is all that a new calendar learns of it.
    EXPECT_TRUE(toDoTimes(itemFile(output, "last", trip.first, u".ics"_qs))
                    .contains(u"Water the plants - 14:30\n"_qs));
}

/// A calendar file that is no iCalendar calendar, given for a path that starts on the PC, is the
/// store's file: the first run fails naming it and why, with each phone, and the phone keeps
/// nothing of it.
TEST(DamagedInput, ACalendarFileThatIsNoCalendarFailsTheFirstRunNamingIt)
{
    const QByteArray whole = support::readFile(QDir(corpus()).filePath(u"described.ics"_qs));
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* told;
    } cases[] = {
        {"empty", {}, "The calendar file \"calendar1.ics\" is empty"},
        {"vCalendar 1.0",
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Old\r\n"
         "DTSTART:20270105T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         "The calendar file \"calendar1.ics\" holds vCalendar 1.0, not iCalendar"},
        {"cut short", whole.left(whole.size() / 2),
         "The calendar file \"calendar1.ics\" is damaged or cut short"},
    };
    for (const char* phone : {"KV-500", "KV-40"}) {
        for (const auto& row : cases) {
            SCOPED_TRACE(std::string(phone) + ", " + row.name);
            const QString input = support::writeFile(
                support::scratchPath(u"damaged/"_qs + QString::fromLatin1(row.name) + u".ics"_qs),
                row.bytes);
            const QString output = support::scratchPath(u"damaged-trip"_qs);
            QDir(output).removeRecursively();
            const support::Finished travelled =
                support::run(QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
                             {u"--phone="_qs + QString::fromLatin1(phone),
                              u"wincalendar-phone-wincalendar"_qs, input, output});
            EXPECT_NE(travelled.exitCode, 0);
            const QByteArray first = support::readFile(QDir(output).filePath(u"result1.txt"_qs));
            EXPECT_TRUE(first.contains("\nresult: 0x8")) << first.constData();
            EXPECT_TRUE(first.contains(row.told)) << first.constData();
            EXPECT_FALSE(
                support::readFile(QDir(output).filePath(u"middle.vcs"_qs)).contains("BEGIN:"));
        }
    }
}

/// The folder of a round trip of the input on the path, in a new scratch folder of the name; the
/// trip must succeed.
QString succeededTrip(const char* path, const QString& input, const QString& scratch)
{
    const QString output = support::scratchPath(scratch);
    QDir(output).removeRecursively();
    const support::Finished travelled =
        support::run(QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
                     {QString::fromLatin1(path), input, output});
    EXPECT_EQ(travelled.exitCode, 0) << travelled.output.constData();
    return output;
}

/// A category with a comma in it is one category: each PC calendar that keeps categories gets it
/// from its user whole, and the reader of the store gives it back so, where Lotus Notes' was read
/// as two.
TEST(FilledByItsUser, ACategoryWithACommaStaysOneCategory)
{
    // A week from now, within the partnership's calendar window.
    const QByteArray day = QDate::currentDate().addDays(7).toString(u"yyyyMMdd"_qs).toLatin1();
    const QString input = support::writeFile(
        support::scratchPath(u"comma/categories.ics"_qs),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel tests//Comma//EN\r\n"
        "BEGIN:VEVENT\r\nUID:comma-category\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:"
            + day + "T100000Z\r\nDTEND:" + day
            + "T110000Z\r\nSUMMARY:Comma category\r\n"
              "CATEGORIES:Work\\, Office,Family\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    for (const char* path :
         {"notes-phone-notes", "organizer-phone-organizer", "outlook-phone-outlook"}) {
        SCOPED_TRACE(path);
        const QString output = succeededTrip(path, input, u"comma-trip"_qs);
        const QByteArray filled = support::readFile(QDir(output).filePath(u"filled.ics"_qs));
        EXPECT_TRUE(filled.contains("CATEGORIES:Work\\, Office,Family")) << filled.constData();
    }
}

/// A street of two lines is two lines in Lotus Notes, which ends a line within a text item with a
/// zero character: its user types it so, and the reader of the store gives it back as a line
/// break, where the phone got a NUL between the lines from the store.
TEST(FilledByItsUser, AStreetOfTwoLinesStaysTwoLinesInLotusNotes)
{
    const QString input =
        support::writeFile(support::scratchPath(u"lines/street.vcf"_qs),
                           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lines;Lena\r\nFN:Lena Lines\r\n"
                           "ADR;TYPE=HOME:;;Line one\\nLine two;Town;;;\r\nEND:VCARD\r\n");
    // Each trip, and the files that the reader made of the store's dump.
    const std::pair<const char*, std::vector<const char*>> trips[] = {
        {"notes-phone-notes", {"filled.vcf", "last.vcf"}}, {"phone-notes-phone", {"middle.vcf"}}};
    for (const auto& [path, read] : trips) {
        SCOPED_TRACE(path);
        const QString output = succeededTrip(path, input, u"lines-trip"_qs);
        for (const char* name : read) {
            const QByteArray store = support::readFile(QDir(output).filePath(QLatin1String(name)));
            EXPECT_TRUE(store.contains("Line one\\nLine two;Town")) << name << store.constData();
            EXPECT_FALSE(store.contains('\0')) << name;
        }
    }
}

/// Lotus Notes ends each line of every text item with a zero character, and its user types a
/// company, a department, a job title and an appointment's place of two lines so: the reader of
/// the store gives each back as two lines, and the phone gets each as one line, a blank between
/// the two, as the engine keeps these one line each.
TEST(FilledByItsUser, EveryTextOfTwoLinesThatLotusNotesHoldsReachesThePhoneAsOneLine)
{
    const QByteArray day = QDate::currentDate().addDays(7).toString(u"yyyyMMdd"_qs).toLatin1();
    const struct
    {
        const char* file;
        QByteArray text;
        std::vector<const char*> typed;
        std::vector<const char*> carried;
    } files[] = {
        {"lines/wide.vcf",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lines;Lena\r\nFN:Lena Lines\r\n"
         "ORG:Firm one\\nFirm two;Dept one\\nDept two\r\nTITLE:Title one\\nTitle two\r\n"
         "END:VCARD\r\n",
         {"ORG:Firm one\\nFirm two;Dept one\\nDept two", "TITLE:Title one\\nTitle two"},
         {"ORG:Firm one Firm two;Dept one Dept two", "TITLE:Title one Title two"}},
        {"lines/place.ics",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel tests//Lines//EN\r\n"
         "BEGIN:VEVENT\r\nUID:two-line-place\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:"
             + day + "T100000Z\r\nDTEND:" + day
             + "T110000Z\r\nSUMMARY:Place\r\nLOCATION:Room one\\nRoom two\r\nEND:VEVENT\r\n"
               "END:VCALENDAR\r\n",
         {"LOCATION:Room one\\nRoom two"},
         {"LOCATION:Room one Room two"}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.file);
        const QString input =
            support::writeFile(support::scratchPath(QString::fromLatin1(file.file)), file.text);
        const QString output = succeededTrip("notes-phone-notes", input, u"lines-trip"_qs);
        const QString kind = input.endsWith(u".vcf"_qs) ? u"vcf"_qs : u"ics"_qs;
        const QByteArray filled = support::readFile(QDir(output).filePath(u"filled."_qs + kind));
        const QByteArray phone = support::readFile(
            QDir(output).filePath(kind == u"vcf"_qs ? u"middle.vcf"_qs : u"middle.vcs"_qs));
        for (const char* typed : file.typed)
            EXPECT_TRUE(filled.contains(typed)) << typed << filled.constData();
        for (const char* carried : file.carried)
            EXPECT_TRUE(phone.contains(carried)) << carried << phone.constData();
        EXPECT_FALSE(filled.contains('\0') || phone.contains('\0'));
    }
}

/// The same files through syncevolution's local sync between two file stores: what they carry
/// there whole, the formats can carry, and a difference of the suite's on them is its own. A
/// vCard 2.1 without FN gets one made from the name, and a card copies of its spouse, assistant
/// and anniversary in syncevolution's own X- properties.
class AnotherSynchroniser : public testing::TestWithParam<const char*>
{
};

TEST_P(AnotherSynchroniser, CarriesEveryFieldOfTheFile)
{
    const QString input = QDir(corpus()).filePath(QString::fromLatin1(GetParam()));
    const QString output = support::scratchPath(u"carried-"_qs + QString::fromLatin1(GetParam()));
    const support::Finished carried = runReader(u"syncevolution.py"_qs, {input, output});
    ASSERT_EQ(carried.exitCode, 0) << carried.errors.constData();
    const support::Finished compared =
        runReader(u"compare.py"_qs,
                  {fieldTable(), input, output, u"--allow=FN"_qs, u"--allow=X-EVOLUTION-*"_qs});
    EXPECT_EQ(compared.exitCode, 0) << compared.output.constData() << compared.errors.constData();
}

INSTANTIATE_TEST_SUITE_P(Corpus, AnotherSynchroniser,
                         testing::Values("mapping.vcf", "nickname.vcf", "folds.vcf", "escapes.vcf",
                                         "scripts.vcf", "long.vcf", "photo.vcf", "softbreaks.vcf",
                                         "days.ics", "times.ics", "recurrence.ics",
                                         "exceptions.ics", "fifth.ics"));

} // namespace
