// The path that users walk every day, along each path of stores with either phone: a store
// filled, a sync, the middle store's user changing every item, a second sync of the same
// partnership. sync-roundtrip's leg of an edit in the middle checks that the first store keeps
// every field that it held, the edited one with the middle store's value, that nothing is doubled
// on either side, and that a third run writes neither.

#include "comparison.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

namespace {

using namespace fidelity;

struct Leg
{
    const char* path;
    const char* input;
    const char* phone;
};

std::ostream& operator<<(std::ostream& out, const Leg& leg)
{
    return out << leg.path << " " << leg.input << " " << leg.phone;
}

/// sync-roundtrip's leg of an edit in the middle over the corpus's file.
support::Finished runLeg(const Leg& leg)
{
    const QString input = QDir(corpus()).filePath(QString::fromLatin1(leg.input));
    return support::run(QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
                        {u"--edit=middle"_qs, u"--phone="_qs + QString::fromLatin1(leg.phone),
                         QString::fromLatin1(leg.path), input, support::scratchPath(u"leg"_qs)});
}

class EditInTheMiddle : public testing::TestWithParam<Leg>
{
};

TEST_P(EditInTheMiddle, KeepsEveryFieldOfTheFirstStore)
{
    const support::Finished travelled = runLeg(GetParam());
    EXPECT_EQ(travelled.exitCode, 0)
        << travelled.output.constData() << travelled.errors.constData();
}

/// What a path of stores carries: contacts, calendars in either format, or calendars in
/// iCalendar alone, which is all that a PC calendar takes as its user fills it.
enum class Carries { Contacts, Calendars, ICalendars };

struct LegPath
{
    const char* path;
    Carries carries;
};

constexpr LegPath kPaths[] = {
    {"phone-wincontacts-phone", Carries::Contacts},
    {"phone-addressbook-phone", Carries::Contacts},
    {"phone-outlook-phone", Carries::Contacts},
    {"phone-notes-phone", Carries::Contacts},
    {"phone-organizer-phone", Carries::Contacts},
    {"wincontacts-phone-wincontacts", Carries::Contacts},
    {"addressbook-phone-addressbook", Carries::Contacts},
    {"outlook-phone-outlook", Carries::Contacts},
    {"notes-phone-notes", Carries::Contacts},
    {"organizer-phone-organizer", Carries::Contacts},
    {"phone-wincalendar-phone", Carries::Calendars},
    {"phone-outlook-phone", Carries::Calendars},
    {"phone-notes-phone", Carries::Calendars},
    {"phone-organizer-phone", Carries::Calendars},
    {"wincalendar-phone-wincalendar", Carries::ICalendars},
    {"outlook-phone-outlook", Carries::ICalendars},
    {"notes-phone-notes", Carries::ICalendars},
    {"organizer-phone-organizer", Carries::ICalendars},
};

// Every file of the corpus. desk.vcf holds what a desktop address book's user keeps beside what
// the phone holds: categories, a display name of their own, the office of a position, a picture,
// a number longer than a basic phone's field.
constexpr const char* kContactFiles[] = {
    "mapping.vcf",    "desk.vcf",      "rows.vcf",     "numbers.vcf", "mobiles.vcf",
    "sip.vcf",        "addresses.vcf", "nickname.vcf", "kinds.vcf",   "folds.vcf",
    "softbreaks.vcf", "escapes.vcf",   "scripts.vcf",  "long.vcf",    "photo.vcf",
    "wide30.vcf",     "wide21.vcf",    "folds30.vcf",  "rare21.vcf",  "rare30.vcf",
};

constexpr const char* kCalendarFiles[] = {
    "phone.vcs",      "described.ics",  "zones.ics",    "days.ics",   "times.ics",
    "recurrence.ics", "exceptions.ics", "ownwords.ics", "fifth.ics",  "places.ics",
    "weekdays.ics",   "firsts.ics",     "todos.ics",    "done.ics",   "undated.ics",
    "journals.ics",   "scripts.ics",    "changes.ics",  "alarms.ics", "wide.ics",
    "wide.vcs",       "rare.ics",       "rare.vcs",     "folds.ics",
};

constexpr const char* kPhones[] = {"KV-500", "KV-40"};

bool endsWith(const char* text, const char* end)
{
    return QByteArray(text).endsWith(end);
}

/// Whether the path carries the corpus's file.
bool carries(const LegPath& path, const char* input)
{
    switch (path.carries) {
    case Carries::Contacts:
        return endsWith(input, ".vcf");
    case Carries::Calendars:
        return !endsWith(input, ".vcf");
    case Carries::ICalendars:
        return endsWith(input, ".ics");
    }
    return false;
}

bool sameLeg(const Leg& one, const Leg& other)
{
    return qstrcmp(one.path, other.path) == 0 && qstrcmp(one.input, other.input) == 0
           && qstrcmp(one.phone, other.phone) == 0;
}

/// The legs of the path with each of the files that it carries, with either phone.
void addLegs(std::vector<Leg>& legs, const LegPath& path, std::span<const char* const> inputs)
{
    for (const char* input : inputs) {
        for (const char* phone : kPhones) {
            if (carries(path, input))
                legs.push_back({path.path, input, phone});
        }
    }
}

/// Every leg: each path with each file of the corpus that it carries, with either phone.
std::vector<Leg> everyLeg()
{
    std::vector<Leg> legs;
    for (const LegPath& path : kPaths) {
        addLegs(legs, path, kContactFiles);
        addLegs(legs, path, kCalendarFiles);
    }
    return legs;
}

/// A file that the corpus gains runs along its paths as soon as it is made.
TEST(EditLegs, RunEveryFileOfTheCorpus)
{
    QStringList listed;
    for (const char* input : kContactFiles)
        listed << QString::fromLatin1(input);
    for (const char* input : kCalendarFiles)
        listed << QString::fromLatin1(input);
    listed.sort();
    EXPECT_EQ(QDir(corpus()).entryList(QDir::Files, QDir::Name), listed);
}

/// A file that the phone refuses whole, as it should, since it cannot hold what the file says:
/// no leg can start with it on the phone. Each such leg is run to see that the phone's import
/// names the refusal and that the leg stops there, with nothing to carry.
struct RefusedFile
{
    const char* input;
    const char* reason;
};

constexpr RefusedFile kRefusedFiles[] = {
    {"fifth.ics", "a monthly series on the fifth week, which a phone cannot follow"},
    {"firsts.ics", "a monthly series on several days of the month, which a phone cannot follow"},
    {"places.ics", "a monthly series on the last weekday of the month, which a phone cannot "
                   "follow"},
};

/// How the phone's import names a file that it refuses whole.
constexpr char kRefusedWhole[] = "cannot be taken whole: ";
constexpr char kNothingAdded[] = "which a phone cannot follow; nothing was added";
/// How the leg says that it stops at the refusal.
constexpr char kLegStops[] = "the leg stops where the phone refused";

/// A leg that starts on the phone with a file that it refuses, and why.
struct RefusedLeg
{
    Leg leg;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const RefusedLeg& refused)
{
    return out << refused.leg;
}

/// The legs that start on the phone with a file that it refuses.
std::vector<RefusedLeg> refusedLegs()
{
    std::vector<RefusedLeg> legs;
    for (const Leg& leg : everyLeg()) {
        for (const RefusedFile& file : kRefusedFiles) {
            if (qstrcmp(file.input, leg.input) == 0 && QByteArray(leg.path).startsWith("phone-"))
                legs.push_back({leg, file.reason});
        }
    }
    return legs;
}

const std::vector<RefusedLeg> kRefusedLegs = refusedLegs();

class RefusedByThePhone : public testing::TestWithParam<RefusedLeg>
{
};

TEST_P(RefusedByThePhone, NamesWhatItCannotFollow)
{
    const RefusedLeg& refused = GetParam();
    const support::Finished travelled = runLeg(refused.leg);
    EXPECT_NE(travelled.exitCode, 0) << "the phone took " << refused.reason;
    EXPECT_TRUE(travelled.output.contains(kRefusedWhole)
                && travelled.output.contains(kNothingAdded))
        << "the phone's import did not name that it refuses " << refused.reason << ":\n"
        << travelled.output.constData();
    EXPECT_TRUE(travelled.output.contains(kLegStops))
        << "the leg went on after the phone refused " << refused.reason << ":\n"
        << travelled.output.constData();
}

INSTANTIATE_TEST_SUITE_P(Corpus, RefusedByThePhone, testing::ValuesIn(kRefusedLegs));

/// The legs that run whole: every leg but those that the phone refuses.
std::vector<Leg> legsThatRun()
{
    std::vector<Leg> legs = everyLeg();
    std::erase_if(legs, [](const Leg& leg) {
        const auto same = [&leg](const Leg& other) { return sameLeg(leg, other); };
        return std::ranges::any_of(kRefusedLegs, same, &RefusedLeg::leg);
    });
    return legs;
}

INSTANTIATE_TEST_SUITE_P(Corpus, EditInTheMiddle, testing::ValuesIn(legsThatRun()));

// The legs compare the first store with the others, not with the file that its user typed: an
// Outlook user's moved occurrence keeps the subject and the place that it was given, in letters
// that Windows-1252 lacks too, as the wide texts of its exception.
TEST(OutlookAsItsUserFilledIt, KeepsTheWideTextsOfAMovedOccurrence)
{
    const support::Finished travelled = runLeg({"outlook-phone-outlook", "ownwords.ics", "KV-500"});
    ASSERT_EQ(travelled.exitCode, 0) << travelled.output.constData();
    const QByteArray filled = support::readFile(support::scratchPath(u"leg/filled.ics"_qs));
    EXPECT_TRUE(filled.contains("SUMMARY:Συνάντηση στην Αθήνα")) << filled.constData();
    EXPECT_TRUE(filled.contains("LOCATION:Αθήνα\\, Πλάκα")) << filled.constData();
}

// Outlook's window has one mobile number: its user types a home mobile beside a mobile as the
// second home number, which reaches the phone, where nothing of it reached any store before.
TEST(OutlookAsItsUserFilledIt, TypesAHomeMobileBesideAMobileAsASecondHomeNumber)
{
    const support::Finished travelled = runLeg({"outlook-phone-outlook", "wide30.vcf", "KV-500"});
    ASSERT_EQ(travelled.exitCode, 0) << travelled.output.constData();
    for (const QString& side : {u"leg/filled.vcf"_qs, u"leg/middle.vcf"_qs}) {
        const QByteArray card = support::readFile(support::scratchPath(side));
        EXPECT_TRUE(card.contains("TEL;TYPE=HOME:+44 7700 000004")
                    || card.contains("TEL;TYPE=HOME,VOICE:+44 7700 000004"))
            << side.toStdString() << ":\n"
            << card.constData();
    }
}

} // namespace
