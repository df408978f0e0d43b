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

// desk.vcf holds what a desktop address book's user keeps beside what the phone holds:
// categories, a display name of their own, the office of a position, a picture, a number longer
// than a basic phone's field.
constexpr Leg kLegs[] = {
    {"phone-wincontacts-phone", "desk.vcf", "KV-500"},
    {"phone-wincontacts-phone", "desk.vcf", "KV-40"},
    {"phone-addressbook-phone", "desk.vcf", "KV-500"},
    {"phone-addressbook-phone", "desk.vcf", "KV-40"},
    {"phone-outlook-phone", "desk.vcf", "KV-500"},
    {"phone-outlook-phone", "desk.vcf", "KV-40"},
    {"phone-notes-phone", "desk.vcf", "KV-500"},
    {"phone-notes-phone", "desk.vcf", "KV-40"},
    {"phone-organizer-phone", "desk.vcf", "KV-500"},
    {"phone-organizer-phone", "desk.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "desk.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "desk.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "desk.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "desk.vcf", "KV-40"},
    {"outlook-phone-outlook", "desk.vcf", "KV-500"},
    {"outlook-phone-outlook", "desk.vcf", "KV-40"},
    {"notes-phone-notes", "desk.vcf", "KV-500"},
    {"notes-phone-notes", "desk.vcf", "KV-40"},
    {"organizer-phone-organizer", "desk.vcf", "KV-500"},
    {"organizer-phone-organizer", "desk.vcf", "KV-40"},
    {"phone-wincontacts-phone", "mapping.vcf", "KV-500"},
    {"phone-wincontacts-phone", "mapping.vcf", "KV-40"},
    {"phone-addressbook-phone", "mapping.vcf", "KV-500"},
    {"phone-addressbook-phone", "mapping.vcf", "KV-40"},
    {"phone-outlook-phone", "mapping.vcf", "KV-500"},
    {"phone-outlook-phone", "mapping.vcf", "KV-40"},
    {"phone-notes-phone", "mapping.vcf", "KV-500"},
    {"phone-notes-phone", "mapping.vcf", "KV-40"},
    {"phone-organizer-phone", "mapping.vcf", "KV-500"},
    {"phone-organizer-phone", "mapping.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "mapping.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "mapping.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "mapping.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "mapping.vcf", "KV-40"},
    {"outlook-phone-outlook", "mapping.vcf", "KV-500"},
    {"outlook-phone-outlook", "mapping.vcf", "KV-40"},
    {"notes-phone-notes", "mapping.vcf", "KV-500"},
    {"notes-phone-notes", "mapping.vcf", "KV-40"},
    {"organizer-phone-organizer", "mapping.vcf", "KV-500"},
    {"organizer-phone-organizer", "mapping.vcf", "KV-40"},
    {"phone-wincontacts-phone", "photo.vcf", "KV-500"},
    {"phone-wincontacts-phone", "photo.vcf", "KV-40"},
    {"phone-outlook-phone", "photo.vcf", "KV-500"},
    {"phone-outlook-phone", "photo.vcf", "KV-40"},
    {"phone-notes-phone", "photo.vcf", "KV-500"},
    {"phone-notes-phone", "photo.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "photo.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "photo.vcf", "KV-40"},
    {"outlook-phone-outlook", "photo.vcf", "KV-500"},
    {"outlook-phone-outlook", "photo.vcf", "KV-40"},
    {"notes-phone-notes", "photo.vcf", "KV-500"},
    {"notes-phone-notes", "photo.vcf", "KV-40"},
    {"phone-wincalendar-phone", "described.ics", "KV-500"},
    {"phone-wincalendar-phone", "described.ics", "KV-40"},
    {"wincalendar-phone-wincalendar", "described.ics", "KV-500"},
    {"wincalendar-phone-wincalendar", "described.ics", "KV-40"},
    {"phone-wincalendar-phone", "alarms.ics", "KV-500"},
    {"phone-wincalendar-phone", "alarms.ics", "KV-40"},
    {"wincalendar-phone-wincalendar", "alarms.ics", "KV-500"},
    {"wincalendar-phone-wincalendar", "alarms.ics", "KV-40"},
    {"wincalendar-phone-wincalendar", "days.ics", "KV-500"},
    {"wincalendar-phone-wincalendar", "days.ics", "KV-40"},
    {"phone-wincalendar-phone", "days.ics", "KV-40"},
    {"wincalendar-phone-wincalendar", "todos.ics", "KV-500"},
    {"wincalendar-phone-wincalendar", "todos.ics", "KV-40"},
    // The rest of the corpus, along each path that keeps every field of it.
    {"wincontacts-phone-wincontacts", "numbers.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "numbers.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "numbers.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "numbers.vcf", "KV-40"},
    {"outlook-phone-outlook", "numbers.vcf", "KV-500"},
    {"outlook-phone-outlook", "numbers.vcf", "KV-40"},
    {"notes-phone-notes", "numbers.vcf", "KV-500"},
    {"notes-phone-notes", "numbers.vcf", "KV-40"},
    {"organizer-phone-organizer", "numbers.vcf", "KV-500"},
    {"organizer-phone-organizer", "numbers.vcf", "KV-40"},
    {"phone-wincontacts-phone", "numbers.vcf", "KV-500"},
    {"phone-wincontacts-phone", "numbers.vcf", "KV-40"},
    {"phone-addressbook-phone", "numbers.vcf", "KV-500"},
    {"phone-addressbook-phone", "numbers.vcf", "KV-40"},
    {"phone-outlook-phone", "numbers.vcf", "KV-500"},
    {"phone-outlook-phone", "numbers.vcf", "KV-40"},
    {"phone-notes-phone", "numbers.vcf", "KV-500"},
    {"phone-notes-phone", "numbers.vcf", "KV-40"},
    {"phone-organizer-phone", "numbers.vcf", "KV-500"},
    {"phone-organizer-phone", "numbers.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "nickname.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "nickname.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "nickname.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "nickname.vcf", "KV-40"},
    {"outlook-phone-outlook", "nickname.vcf", "KV-500"},
    {"outlook-phone-outlook", "nickname.vcf", "KV-40"},
    {"notes-phone-notes", "nickname.vcf", "KV-500"},
    {"notes-phone-notes", "nickname.vcf", "KV-40"},
    {"organizer-phone-organizer", "nickname.vcf", "KV-500"},
    {"organizer-phone-organizer", "nickname.vcf", "KV-40"},
    {"phone-wincontacts-phone", "nickname.vcf", "KV-500"},
    {"phone-wincontacts-phone", "nickname.vcf", "KV-40"},
    {"phone-addressbook-phone", "nickname.vcf", "KV-500"},
    {"phone-addressbook-phone", "nickname.vcf", "KV-40"},
    {"phone-outlook-phone", "nickname.vcf", "KV-500"},
    {"phone-outlook-phone", "nickname.vcf", "KV-40"},
    {"phone-notes-phone", "nickname.vcf", "KV-500"},
    {"phone-notes-phone", "nickname.vcf", "KV-40"},
    {"phone-organizer-phone", "nickname.vcf", "KV-500"},
    {"phone-organizer-phone", "nickname.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "addresses.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "addresses.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "addresses.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "addresses.vcf", "KV-40"},
    {"outlook-phone-outlook", "addresses.vcf", "KV-500"},
    {"outlook-phone-outlook", "addresses.vcf", "KV-40"},
    {"notes-phone-notes", "addresses.vcf", "KV-500"},
    {"notes-phone-notes", "addresses.vcf", "KV-40"},
    {"organizer-phone-organizer", "addresses.vcf", "KV-500"},
    {"organizer-phone-organizer", "addresses.vcf", "KV-40"},
    {"phone-wincontacts-phone", "addresses.vcf", "KV-500"},
    {"phone-wincontacts-phone", "addresses.vcf", "KV-40"},
    {"phone-addressbook-phone", "addresses.vcf", "KV-500"},
    {"phone-addressbook-phone", "addresses.vcf", "KV-40"},
    {"phone-outlook-phone", "addresses.vcf", "KV-500"},
    {"phone-outlook-phone", "addresses.vcf", "KV-40"},
    {"phone-notes-phone", "addresses.vcf", "KV-500"},
    {"phone-notes-phone", "addresses.vcf", "KV-40"},
    {"phone-organizer-phone", "addresses.vcf", "KV-500"},
    {"phone-organizer-phone", "addresses.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "escapes.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "escapes.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "escapes.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "escapes.vcf", "KV-40"},
    {"outlook-phone-outlook", "escapes.vcf", "KV-500"},
    {"outlook-phone-outlook", "escapes.vcf", "KV-40"},
    {"notes-phone-notes", "escapes.vcf", "KV-500"},
    {"notes-phone-notes", "escapes.vcf", "KV-40"},
    {"organizer-phone-organizer", "escapes.vcf", "KV-500"},
    {"organizer-phone-organizer", "escapes.vcf", "KV-40"},
    {"phone-wincontacts-phone", "escapes.vcf", "KV-500"},
    {"phone-wincontacts-phone", "escapes.vcf", "KV-40"},
    {"phone-addressbook-phone", "escapes.vcf", "KV-500"},
    {"phone-addressbook-phone", "escapes.vcf", "KV-40"},
    {"phone-outlook-phone", "escapes.vcf", "KV-500"},
    {"phone-outlook-phone", "escapes.vcf", "KV-40"},
    {"phone-notes-phone", "escapes.vcf", "KV-500"},
    {"phone-notes-phone", "escapes.vcf", "KV-40"},
    {"phone-organizer-phone", "escapes.vcf", "KV-500"},
    {"phone-organizer-phone", "escapes.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "scripts.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "scripts.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "scripts.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "scripts.vcf", "KV-40"},
    {"outlook-phone-outlook", "scripts.vcf", "KV-500"},
    {"outlook-phone-outlook", "scripts.vcf", "KV-40"},
    {"notes-phone-notes", "scripts.vcf", "KV-500"},
    {"notes-phone-notes", "scripts.vcf", "KV-40"},
    {"organizer-phone-organizer", "scripts.vcf", "KV-500"},
    {"organizer-phone-organizer", "scripts.vcf", "KV-40"},
    {"phone-wincontacts-phone", "scripts.vcf", "KV-500"},
    {"phone-wincontacts-phone", "scripts.vcf", "KV-40"},
    {"phone-addressbook-phone", "scripts.vcf", "KV-500"},
    {"phone-addressbook-phone", "scripts.vcf", "KV-40"},
    {"phone-outlook-phone", "scripts.vcf", "KV-500"},
    {"phone-outlook-phone", "scripts.vcf", "KV-40"},
    {"phone-notes-phone", "scripts.vcf", "KV-500"},
    {"phone-notes-phone", "scripts.vcf", "KV-40"},
    {"phone-organizer-phone", "scripts.vcf", "KV-500"},
    {"phone-organizer-phone", "scripts.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "folds.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "folds.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "folds.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "folds.vcf", "KV-40"},
    {"outlook-phone-outlook", "folds.vcf", "KV-500"},
    {"outlook-phone-outlook", "folds.vcf", "KV-40"},
    {"notes-phone-notes", "folds.vcf", "KV-500"},
    {"notes-phone-notes", "folds.vcf", "KV-40"},
    {"organizer-phone-organizer", "folds.vcf", "KV-500"},
    {"organizer-phone-organizer", "folds.vcf", "KV-40"},
    {"phone-wincontacts-phone", "folds.vcf", "KV-500"},
    {"phone-wincontacts-phone", "folds.vcf", "KV-40"},
    {"phone-addressbook-phone", "folds.vcf", "KV-500"},
    {"phone-addressbook-phone", "folds.vcf", "KV-40"},
    {"phone-outlook-phone", "folds.vcf", "KV-500"},
    {"phone-outlook-phone", "folds.vcf", "KV-40"},
    {"phone-notes-phone", "folds.vcf", "KV-500"},
    {"phone-notes-phone", "folds.vcf", "KV-40"},
    {"phone-organizer-phone", "folds.vcf", "KV-500"},
    {"phone-organizer-phone", "folds.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "softbreaks.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "softbreaks.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "softbreaks.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "softbreaks.vcf", "KV-40"},
    {"outlook-phone-outlook", "softbreaks.vcf", "KV-500"},
    {"outlook-phone-outlook", "softbreaks.vcf", "KV-40"},
    {"notes-phone-notes", "softbreaks.vcf", "KV-500"},
    {"notes-phone-notes", "softbreaks.vcf", "KV-40"},
    {"organizer-phone-organizer", "softbreaks.vcf", "KV-500"},
    {"organizer-phone-organizer", "softbreaks.vcf", "KV-40"},
    {"phone-wincontacts-phone", "softbreaks.vcf", "KV-500"},
    {"phone-wincontacts-phone", "softbreaks.vcf", "KV-40"},
    {"phone-addressbook-phone", "softbreaks.vcf", "KV-500"},
    {"phone-addressbook-phone", "softbreaks.vcf", "KV-40"},
    {"phone-outlook-phone", "softbreaks.vcf", "KV-500"},
    {"phone-outlook-phone", "softbreaks.vcf", "KV-40"},
    {"phone-notes-phone", "softbreaks.vcf", "KV-500"},
    {"phone-notes-phone", "softbreaks.vcf", "KV-40"},
    {"phone-organizer-phone", "softbreaks.vcf", "KV-500"},
    {"phone-organizer-phone", "softbreaks.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "long.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "long.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "long.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "long.vcf", "KV-40"},
    {"outlook-phone-outlook", "long.vcf", "KV-500"},
    {"outlook-phone-outlook", "long.vcf", "KV-40"},
    {"notes-phone-notes", "long.vcf", "KV-500"},
    {"notes-phone-notes", "long.vcf", "KV-40"},
    {"organizer-phone-organizer", "long.vcf", "KV-500"},
    {"organizer-phone-organizer", "long.vcf", "KV-40"},
    {"phone-wincontacts-phone", "long.vcf", "KV-500"},
    {"phone-wincontacts-phone", "long.vcf", "KV-40"},
    {"phone-addressbook-phone", "long.vcf", "KV-500"},
    {"phone-addressbook-phone", "long.vcf", "KV-40"},
    {"phone-outlook-phone", "long.vcf", "KV-500"},
    {"phone-outlook-phone", "long.vcf", "KV-40"},
    {"phone-notes-phone", "long.vcf", "KV-500"},
    {"phone-notes-phone", "long.vcf", "KV-40"},
    {"phone-organizer-phone", "long.vcf", "KV-500"},
    {"phone-organizer-phone", "long.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "kinds.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "kinds.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "kinds.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "kinds.vcf", "KV-40"},
    {"outlook-phone-outlook", "kinds.vcf", "KV-500"},
    {"outlook-phone-outlook", "kinds.vcf", "KV-40"},
    {"notes-phone-notes", "kinds.vcf", "KV-500"},
    {"notes-phone-notes", "kinds.vcf", "KV-40"},
    {"organizer-phone-organizer", "kinds.vcf", "KV-500"},
    {"organizer-phone-organizer", "kinds.vcf", "KV-40"},
    {"phone-wincontacts-phone", "kinds.vcf", "KV-500"},
    {"phone-wincontacts-phone", "kinds.vcf", "KV-40"},
    {"phone-addressbook-phone", "kinds.vcf", "KV-500"},
    {"phone-addressbook-phone", "kinds.vcf", "KV-40"},
    {"phone-outlook-phone", "kinds.vcf", "KV-500"},
    {"phone-outlook-phone", "kinds.vcf", "KV-40"},
    {"phone-notes-phone", "kinds.vcf", "KV-500"},
    {"phone-notes-phone", "kinds.vcf", "KV-40"},
    {"phone-organizer-phone", "kinds.vcf", "KV-500"},
    {"phone-organizer-phone", "kinds.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "rows.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "rows.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "rows.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "rows.vcf", "KV-40"},
    {"outlook-phone-outlook", "rows.vcf", "KV-500"},
    {"outlook-phone-outlook", "rows.vcf", "KV-40"},
    {"notes-phone-notes", "rows.vcf", "KV-500"},
    {"notes-phone-notes", "rows.vcf", "KV-40"},
    {"organizer-phone-organizer", "rows.vcf", "KV-500"},
    {"organizer-phone-organizer", "rows.vcf", "KV-40"},
    {"phone-wincontacts-phone", "rows.vcf", "KV-500"},
    {"phone-wincontacts-phone", "rows.vcf", "KV-40"},
    {"phone-addressbook-phone", "rows.vcf", "KV-500"},
    {"phone-addressbook-phone", "rows.vcf", "KV-40"},
    {"phone-outlook-phone", "rows.vcf", "KV-500"},
    {"phone-outlook-phone", "rows.vcf", "KV-40"},
    {"phone-notes-phone", "rows.vcf", "KV-500"},
    {"phone-notes-phone", "rows.vcf", "KV-40"},
    {"phone-organizer-phone", "rows.vcf", "KV-500"},
    {"phone-organizer-phone", "rows.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "sip.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "sip.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "sip.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "sip.vcf", "KV-40"},
    {"outlook-phone-outlook", "sip.vcf", "KV-500"},
    {"outlook-phone-outlook", "sip.vcf", "KV-40"},
    {"notes-phone-notes", "sip.vcf", "KV-500"},
    {"notes-phone-notes", "sip.vcf", "KV-40"},
    {"organizer-phone-organizer", "sip.vcf", "KV-500"},
    {"organizer-phone-organizer", "sip.vcf", "KV-40"},
    {"phone-wincontacts-phone", "sip.vcf", "KV-500"},
    {"phone-wincontacts-phone", "sip.vcf", "KV-40"},
    {"phone-addressbook-phone", "sip.vcf", "KV-500"},
    {"phone-addressbook-phone", "sip.vcf", "KV-40"},
    {"phone-outlook-phone", "sip.vcf", "KV-500"},
    {"phone-outlook-phone", "sip.vcf", "KV-40"},
    {"phone-notes-phone", "sip.vcf", "KV-500"},
    {"phone-notes-phone", "sip.vcf", "KV-40"},
    {"phone-organizer-phone", "sip.vcf", "KV-500"},
    {"phone-organizer-phone", "sip.vcf", "KV-40"},
    // The wide files, every property and parameter of each format, along every path; those
    // that show a fault not yet mended are held out below.
    {"wincontacts-phone-wincontacts", "wide30.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "wide30.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "wide30.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "wide30.vcf", "KV-40"},
    {"outlook-phone-outlook", "wide30.vcf", "KV-500"},
    {"outlook-phone-outlook", "wide30.vcf", "KV-40"},
    {"notes-phone-notes", "wide30.vcf", "KV-500"},
    {"notes-phone-notes", "wide30.vcf", "KV-40"},
    {"organizer-phone-organizer", "wide30.vcf", "KV-500"},
    {"organizer-phone-organizer", "wide30.vcf", "KV-40"},
    {"phone-wincontacts-phone", "wide30.vcf", "KV-500"},
    {"phone-wincontacts-phone", "wide30.vcf", "KV-40"},
    {"phone-addressbook-phone", "wide30.vcf", "KV-500"},
    {"phone-addressbook-phone", "wide30.vcf", "KV-40"},
    {"phone-outlook-phone", "wide30.vcf", "KV-500"},
    {"phone-outlook-phone", "wide30.vcf", "KV-40"},
    {"phone-notes-phone", "wide30.vcf", "KV-500"},
    {"phone-notes-phone", "wide30.vcf", "KV-40"},
    {"phone-organizer-phone", "wide30.vcf", "KV-500"},
    {"phone-organizer-phone", "wide30.vcf", "KV-40"},
    {"wincontacts-phone-wincontacts", "wide21.vcf", "KV-500"},
    {"wincontacts-phone-wincontacts", "wide21.vcf", "KV-40"},
    {"addressbook-phone-addressbook", "wide21.vcf", "KV-500"},
    {"addressbook-phone-addressbook", "wide21.vcf", "KV-40"},
    {"outlook-phone-outlook", "wide21.vcf", "KV-500"},
    {"outlook-phone-outlook", "wide21.vcf", "KV-40"},
    {"notes-phone-notes", "wide21.vcf", "KV-500"},
    {"notes-phone-notes", "wide21.vcf", "KV-40"},
    {"organizer-phone-organizer", "wide21.vcf", "KV-500"},
    {"organizer-phone-organizer", "wide21.vcf", "KV-40"},
    {"phone-wincontacts-phone", "wide21.vcf", "KV-500"},
    {"phone-wincontacts-phone", "wide21.vcf", "KV-40"},
    {"phone-addressbook-phone", "wide21.vcf", "KV-500"},
    {"phone-addressbook-phone", "wide21.vcf", "KV-40"},
    {"phone-outlook-phone", "wide21.vcf", "KV-500"},
    {"phone-outlook-phone", "wide21.vcf", "KV-40"},
    {"phone-notes-phone", "wide21.vcf", "KV-500"},
    {"phone-notes-phone", "wide21.vcf", "KV-40"},
    {"phone-organizer-phone", "wide21.vcf", "KV-500"},
    {"phone-organizer-phone", "wide21.vcf", "KV-40"},
    {"phone-wincalendar-phone", "wide.ics", "KV-500"},
    {"phone-wincalendar-phone", "wide.vcs", "KV-500"},
    {"wincalendar-phone-wincalendar", "wide.ics", "KV-500"},
    {"wincalendar-phone-wincalendar", "wide.ics", "KV-40"},
    // Outlook's calendar, its entries typed into its windows.
    {"phone-outlook-phone", "described.ics", "KV-500"},
    {"phone-outlook-phone", "described.ics", "KV-40"},
    {"phone-outlook-phone", "alarms.ics", "KV-500"},
    {"phone-outlook-phone", "alarms.ics", "KV-40"},
    {"phone-outlook-phone", "recurrence.ics", "KV-500"},
    {"phone-outlook-phone", "recurrence.ics", "KV-40"},
    {"phone-outlook-phone", "exceptions.ics", "KV-500"},
    {"phone-outlook-phone", "exceptions.ics", "KV-40"},
    {"phone-outlook-phone", "ownwords.ics", "KV-500"},
    {"phone-outlook-phone", "ownwords.ics", "KV-40"},
    {"phone-outlook-phone", "todos.ics", "KV-500"},
    {"phone-outlook-phone", "todos.ics", "KV-40"},
    {"phone-outlook-phone", "wide.ics", "KV-500"},
    {"phone-outlook-phone", "wide.ics", "KV-40"},
    {"phone-outlook-phone", "wide.vcs", "KV-500"},
    {"phone-outlook-phone", "wide.vcs", "KV-40"},
    {"outlook-phone-outlook", "described.ics", "KV-500"},
    {"outlook-phone-outlook", "described.ics", "KV-40"},
    {"outlook-phone-outlook", "zones.ics", "KV-500"},
    {"outlook-phone-outlook", "zones.ics", "KV-40"},
    {"outlook-phone-outlook", "days.ics", "KV-500"},
    {"outlook-phone-outlook", "days.ics", "KV-40"},
    {"outlook-phone-outlook", "times.ics", "KV-500"},
    {"outlook-phone-outlook", "times.ics", "KV-40"},
    {"outlook-phone-outlook", "recurrence.ics", "KV-500"},
    {"outlook-phone-outlook", "recurrence.ics", "KV-40"},
    {"outlook-phone-outlook", "exceptions.ics", "KV-500"},
    {"outlook-phone-outlook", "exceptions.ics", "KV-40"},
    {"outlook-phone-outlook", "ownwords.ics", "KV-500"},
    {"outlook-phone-outlook", "ownwords.ics", "KV-40"},
    {"outlook-phone-outlook", "fifth.ics", "KV-500"},
    {"outlook-phone-outlook", "fifth.ics", "KV-40"},
    {"outlook-phone-outlook", "places.ics", "KV-500"},
    {"outlook-phone-outlook", "places.ics", "KV-40"},
    {"outlook-phone-outlook", "weekdays.ics", "KV-500"},
    {"phone-outlook-phone", "weekdays.ics", "KV-500"},
    {"phone-outlook-phone", "weekdays.ics", "KV-40"},
    {"outlook-phone-outlook", "firsts.ics", "KV-500"},
    {"outlook-phone-outlook", "firsts.ics", "KV-40"},
    {"outlook-phone-outlook", "todos.ics", "KV-500"},
    {"outlook-phone-outlook", "todos.ics", "KV-40"},
    {"outlook-phone-outlook", "journals.ics", "KV-500"},
    {"outlook-phone-outlook", "journals.ics", "KV-40"},
    {"outlook-phone-outlook", "scripts.ics", "KV-500"},
    {"outlook-phone-outlook", "scripts.ics", "KV-40"},
    {"outlook-phone-outlook", "changes.ics", "KV-500"},
    {"outlook-phone-outlook", "changes.ics", "KV-40"},
    {"outlook-phone-outlook", "alarms.ics", "KV-500"},
    {"outlook-phone-outlook", "alarms.ics", "KV-40"},
    {"outlook-phone-outlook", "wide.ics", "KV-500"},
    {"outlook-phone-outlook", "wide.ics", "KV-40"},
    {"phone-wincalendar-phone", "wide.ics", "KV-40"},
    {"phone-wincalendar-phone", "wide.vcs", "KV-40"},
    // The calendars of Lotus Notes and the Organizer, each entry changed in their windows: its
    // description, or for a KV-40 a Notes appointment's place; an appointment of the Organizer
    // has no place, and its description, which a KV-40 takes none of, stays on the PC.
    {"phone-notes-phone", "described.ics", "KV-500"},
    {"phone-notes-phone", "described.ics", "KV-40"},
    {"phone-notes-phone", "alarms.ics", "KV-500"},
    {"phone-notes-phone", "alarms.ics", "KV-40"},
    {"phone-notes-phone", "recurrence.ics", "KV-500"},
    {"phone-notes-phone", "recurrence.ics", "KV-40"},
    {"phone-notes-phone", "exceptions.ics", "KV-500"},
    {"phone-notes-phone", "exceptions.ics", "KV-40"},
    {"phone-notes-phone", "todos.ics", "KV-500"},
    {"phone-notes-phone", "todos.ics", "KV-40"},
    {"phone-notes-phone", "wide.ics", "KV-500"},
    {"phone-notes-phone", "wide.ics", "KV-40"},
    {"phone-notes-phone", "wide.vcs", "KV-500"},
    {"phone-notes-phone", "wide.vcs", "KV-40"},
    {"phone-notes-phone", "days.ics", "KV-500"},
    {"phone-organizer-phone", "described.ics", "KV-500"},
    {"phone-organizer-phone", "alarms.ics", "KV-500"},
    {"phone-organizer-phone", "recurrence.ics", "KV-500"},
    {"phone-organizer-phone", "exceptions.ics", "KV-500"},
    {"phone-organizer-phone", "todos.ics", "KV-500"},
    {"phone-organizer-phone", "wide.ics", "KV-500"},
    {"phone-organizer-phone", "wide.vcs", "KV-500"},
    {"phone-organizer-phone", "days.ics", "KV-500"},
    {"phone-organizer-phone", "rare.vcs", "KV-500"},
    {"phone-organizer-phone", "described.ics", "KV-40"},
    {"phone-organizer-phone", "alarms.ics", "KV-40"},
    {"phone-organizer-phone", "recurrence.ics", "KV-40"},
    {"phone-organizer-phone", "exceptions.ics", "KV-40"},
    {"phone-organizer-phone", "todos.ics", "KV-40"},
    {"phone-organizer-phone", "wide.ics", "KV-40"},
    {"phone-organizer-phone", "wide.vcs", "KV-40"},
    {"phone-organizer-phone", "days.ics", "KV-40"},
    // The same calendars typed into Lotus Notes and the Organizer by their users, carried to the
    // phone, changed there and carried back.
    {"notes-phone-notes", "described.ics", "KV-500"},
    {"notes-phone-notes", "described.ics", "KV-40"},
    {"notes-phone-notes", "alarms.ics", "KV-500"},
    {"notes-phone-notes", "alarms.ics", "KV-40"},
    {"notes-phone-notes", "recurrence.ics", "KV-500"},
    {"notes-phone-notes", "recurrence.ics", "KV-40"},
    {"notes-phone-notes", "exceptions.ics", "KV-500"},
    {"notes-phone-notes", "exceptions.ics", "KV-40"},
    {"notes-phone-notes", "todos.ics", "KV-500"},
    {"notes-phone-notes", "todos.ics", "KV-40"},
    {"notes-phone-notes", "wide.ics", "KV-500"},
    {"notes-phone-notes", "wide.ics", "KV-40"},
    {"notes-phone-notes", "times.ics", "KV-500"},
    {"notes-phone-notes", "times.ics", "KV-40"},
    {"notes-phone-notes", "zones.ics", "KV-500"},
    {"notes-phone-notes", "zones.ics", "KV-40"},
    {"notes-phone-notes", "scripts.ics", "KV-500"},
    {"notes-phone-notes", "scripts.ics", "KV-40"},
    {"notes-phone-notes", "days.ics", "KV-500"},
    {"notes-phone-notes", "days.ics", "KV-40"},
    {"organizer-phone-organizer", "described.ics", "KV-500"},
    {"organizer-phone-organizer", "described.ics", "KV-40"},
    {"organizer-phone-organizer", "alarms.ics", "KV-500"},
    {"organizer-phone-organizer", "alarms.ics", "KV-40"},
    {"organizer-phone-organizer", "recurrence.ics", "KV-500"},
    {"organizer-phone-organizer", "recurrence.ics", "KV-40"},
    {"organizer-phone-organizer", "exceptions.ics", "KV-500"},
    {"organizer-phone-organizer", "exceptions.ics", "KV-40"},
    {"organizer-phone-organizer", "todos.ics", "KV-500"},
    {"organizer-phone-organizer", "todos.ics", "KV-40"},
    {"organizer-phone-organizer", "days.ics", "KV-500"},
    {"organizer-phone-organizer", "days.ics", "KV-40"},
    {"organizer-phone-organizer", "wide.ics", "KV-500"},
    {"organizer-phone-organizer", "wide.ics", "KV-40"},
    {"organizer-phone-organizer", "times.ics", "KV-500"},
    {"organizer-phone-organizer", "times.ics", "KV-40"},
    {"organizer-phone-organizer", "zones.ics", "KV-500"},
    {"organizer-phone-organizer", "zones.ics", "KV-40"},
    {"organizer-phone-organizer", "scripts.ics", "KV-500"},
    {"organizer-phone-organizer", "scripts.ics", "KV-40"},
    {"organizer-phone-organizer", "journals.ics", "KV-500"},
    {"organizer-phone-organizer", "journals.ics", "KV-40"},
};

INSTANTIATE_TEST_SUITE_P(Corpus, EditInTheMiddle, testing::ValuesIn(kLegs));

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

/// A leg that shows a fault not yet mended, with the fault: held out of the legs above until the
/// mend puts it back, and run to see that it still shows it, by a line that its report prints for
/// the fault and for no other.
struct HeldLeg
{
    Leg leg;
    const char* fault;
    const char* shows;
};

std::ostream& operator<<(std::ostream& out, const HeldLeg& held)
{
    return out << held.leg;
}

class HeldOut : public testing::TestWithParam<HeldLeg>
{
};

TEST_P(HeldOut, StillShowsItsFault)
{
    const HeldLeg& held = GetParam();
    const support::Finished travelled = runLeg(held.leg);
    EXPECT_NE(travelled.exitCode, 0)
        << "the leg no longer shows that " << held.fault << ": put it back among the legs";
    EXPECT_TRUE(travelled.output.contains(held.shows))
        << "the leg shows another fault than that " << held.fault << ":\n"
        << travelled.output.constData();
}

constexpr char kNotesSeriesAsOccurrences[] =
    "a KV-40 gives Lotus Notes a series of day-long events as its occurrences, each an event of "
    "its own, which the table of fields has no rule for; a Notes user's change of one stays in "
    "Notes, named so";
/// How the comparison of the middle store names the series that Notes holds as its occurrences.
constexpr char kSeriesAsItsOccurrences[] = "event All day daily: 1 item(s) before, 5 after";

constexpr HeldLeg kHeldLegs[] = {
    {{"phone-notes-phone", "days.ics", "KV-40"},
     kNotesSeriesAsOccurrences,
     kSeriesAsItsOccurrences},
};

INSTANTIATE_TEST_SUITE_P(Corpus, HeldOut, testing::ValuesIn(kHeldLegs));

} // namespace
