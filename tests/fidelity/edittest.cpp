// The path that users walk every day, along each path of stores with either phone: a store
// filled, a sync, the middle store's user changing every item, a second sync of the same
// partnership. sync-roundtrip's leg of an edit in the middle checks that the first store keeps
// every field that it held, the edited one with the middle store's value, that nothing is doubled
// on either side, and that a third run writes neither.

#include "comparison.h"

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

class EditInTheMiddle : public testing::TestWithParam<Leg>
{
};

TEST_P(EditInTheMiddle, KeepsEveryFieldOfTheFirstStore)
{
    const Leg& leg = GetParam();
    const QString input = QDir(corpus()).filePath(QString::fromLatin1(leg.input));
    const support::Finished travelled =
        support::run(QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
                     {u"--edit=middle"_qs, u"--phone="_qs + QString::fromLatin1(leg.phone),
                      QString::fromLatin1(leg.path), input, support::scratchPath(u"leg"_qs)});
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
    {"phone-wincontacts-phone", "mapping.vcf", "KV-40"},
    {"phone-addressbook-phone", "mapping.vcf", "KV-40"},
    {"phone-outlook-phone", "mapping.vcf", "KV-40"},
    {"phone-notes-phone", "mapping.vcf", "KV-40"},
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
    {"wincalendar-phone-wincalendar", "described.ics", "KV-500"},
};

INSTANTIATE_TEST_SUITE_P(Corpus, EditInTheMiddle, testing::ValuesIn(kLegs));

} // namespace
