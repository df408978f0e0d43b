// The hard files of the corpus carried by sync-roundtrip in each direction that a user can give a
// partnership, with a SyncML phone and with one synchronised without it. What the direction
// carries arrives field for field, read by readers that share no code with the suite; what it
// does not carry is left byte for byte as it was on the other side, which the tool itself checks
// with each store's own dump tool, as it checks that a replaced phone holds what the PC holds and
// that a run with nothing changed writes neither side.

#include "modes.h"
#include "tablerows.h"

#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kReaders = QStringLiteral(FIDELITY_SOURCE "/readers");
const QString kTable = QStringLiteral(FIDELITY_DOCS "/sync-fidelity.md");

struct ModeTrip
{
    const char* mode;
    const char* path;
    const char* input;
    /// The stores on the way, as the table of fields names them: the first and the middle one.
    const char* first;
    const char* middle;
    const char* phone = "KV-500";
};

std::ostream& operator<<(std::ostream& out, const ModeTrip& trip)
{
    return out << trip.mode << " " << trip.path << " " << trip.input << " " << trip.phone;
}

bool startsOnThePhone(const ModeTrip& trip)
{
    return qstrcmp(trip.first, "Phone") == 0;
}

/// The file of the store's items that sync-roundtrip wrote: "middle.vcf", "last.ics".
QString itemFile(const QString& folder, const char* stem, const char* store, const QString& input)
{
    QString suffix = u".vcf"_qs;
    if (!input.endsWith(suffix))
        suffix = qstrcmp(store, "Phone") == 0 ? u".vcs"_qs : u".ics"_qs;
    return QDir(folder).filePath(QString::fromLatin1(stem) + suffix);
}

support::Finished runScript(const QString& script, const QStringList& arguments)
{
    return support::runPython(u"import runpy, sys\n"
                              "sys.path.insert(0, sys.argv[1])\n"
                              "sys.argv = sys.argv[2:]\n"
                              "runpy.run_path(sys.argv[0], run_name='__main__')\n"_qs,
                              QStringList{QFileInfo(script).path(), script} + arguments);
}

QString corpus()
{
    const QString folder = support::scratchPath(u"corpus"_qs);
    const support::Finished made =
        runScript(QStringLiteral(FIDELITY_SOURCE "/corpus/make.py"), {folder});
    EXPECT_EQ(made.exitCode, 0) << made.errors.constData();
    return folder;
}

/// The first day after the calendar window of a new partnership, which reaches a month ahead.
QString windowEnd()
{
    return u"--window-end="_qs + QDate::currentDate().addMonths(1).addDays(1).toString(Qt::ISODate);
}

/// Every field of `before` that the stores can hold is in `after` as it was, and nothing came
/// twice or new.
void expectSame(const QString& before, const QString& after, const QStringList& stores)
{
    const support::Finished compared = runScript(
        kReaders + u"/compare.py"_qs, QStringList{kTable, before, after, windowEnd()} + stores);
    EXPECT_EQ(compared.exitCode, 0) << QFileInfo(after).fileName().toStdString() << " differs from "
                                    << QFileInfo(before).fileName().toStdString() << ":\n"
                                    << compared.output.constData() << compared.errors.constData();
}

class ModeFidelity : public testing::TestWithParam<ModeTrip>
{
};

TEST_P(ModeFidelity, WhatTheDirectionCarriesArrivesAndTheOtherSideStaysAsItWas)
{
    const ModeTrip& trip = GetParam();
    const roundtrip::SyncMode* mode = roundtrip::findSyncMode(QString::fromLatin1(trip.mode));
    ASSERT_NE(mode, nullptr);
    const QString input = QDir(corpus()).filePath(QString::fromLatin1(trip.input));
    const QString output = support::scratchPath(u"trip"_qs);
    QElapsedTimer clock;
    clock.start();
    const support::Finished travelled =
        support::run(QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
                     {u"--mode="_qs + QString::fromLatin1(trip.mode),
                      u"--phone="_qs + QString::fromLatin1(trip.phone),
                      QString::fromLatin1(trip.path), input, output});
    RecordProperty("seconds", int(clock.elapsed() / 1000));
    ASSERT_EQ(travelled.exitCode, 0)
        << travelled.output.constData() << travelled.errors.constData();
    QStringList stores{QString::fromLatin1(trip.first), QString::fromLatin1(trip.middle)};
    if (qstrcmp(trip.phone, "KV-40") == 0)
        stores << fidelity::rowsWithoutSyncML();
    // The first run carries the file along the path's first leg in every direction.
    expectSame(input, itemFile(output, "middle", trip.middle, input), stores);
    const bool secondCarries = startsOnThePhone(trip) ? mode->toPhone : mode->toPc;
    if (secondCarries)
        expectSame(input, itemFile(output, "last", trip.first, input), stores);
}

// Both ways the corpus goes in the table of the round trips; here every other direction takes the
// hard files, each over a contacts and a calendar store.
constexpr ModeTrip kModeTrips[] = {
    // Both ways again after the user reset the partnership.
    {"afresh", "phone-addressbook-phone", "folds.vcf", "Phone", "Address book"},
    {"afresh", "phone-addressbook-phone", "escapes.vcf", "Phone", "Address book"},
    {"afresh", "phone-addressbook-phone", "scripts.vcf", "Phone", "Address book"},
    {"afresh", "phone-addressbook-phone", "long.vcf", "Phone", "Address book"},
    {"afresh", "phone-addressbook-phone", "photo.vcf", "Phone", "Address book"},
    {"afresh", "wincalendar-phone-wincalendar", "recurrence.ics", "Windows Calendar", "Phone"},
    {"afresh", "wincalendar-phone-wincalendar", "zones.ics", "Windows Calendar", "Phone"},
    {"afresh", "wincalendar-phone-wincalendar", "days.ics", "Windows Calendar", "Phone"},
    {"afresh", "wincalendar-phone-wincalendar", "todos.ics", "Windows Calendar", "Phone"},
    // From the phone to the PC only: a new phone gets nothing of the PC's.
    {"from-phone", "phone-wincontacts-phone", "folds.vcf", "Phone", "Windows Contacts"},
    {"from-phone", "phone-wincontacts-phone", "escapes.vcf", "Phone", "Windows Contacts"},
    {"from-phone", "phone-wincontacts-phone", "scripts.vcf", "Phone", "Windows Contacts"},
    {"from-phone", "phone-wincontacts-phone", "long.vcf", "Phone", "Windows Contacts"},
    {"from-phone", "phone-wincontacts-phone", "photo.vcf", "Phone", "Windows Contacts"},
    {"from-phone", "phone-wincalendar-phone", "recurrence.ics", "Phone", "Windows Calendar"},
    {"from-phone", "phone-wincalendar-phone", "zones.ics", "Phone", "Windows Calendar"},
    {"from-phone", "phone-wincalendar-phone", "days.ics", "Phone", "Windows Calendar"},
    {"from-phone", "wincalendar-phone-wincalendar", "todos.ics", "Windows Calendar", "Phone"},
    // From the PC to the phone only: what the user makes on the phone stays there.
    {"from-pc", "phone-notes-phone", "folds.vcf", "Phone", "Lotus Notes"},
    {"from-pc", "phone-notes-phone", "escapes.vcf", "Phone", "Lotus Notes"},
    {"from-pc", "phone-notes-phone", "scripts.vcf", "Phone", "Lotus Notes"},
    {"from-pc", "phone-notes-phone", "long.vcf", "Phone", "Lotus Notes"},
    {"from-pc", "phone-notes-phone", "photo.vcf", "Phone", "Lotus Notes"},
    {"from-pc", "wincalendar-phone-wincalendar", "recurrence.ics", "Windows Calendar", "Phone"},
    {"from-pc", "wincalendar-phone-wincalendar", "zones.ics", "Windows Calendar", "Phone"},
    {"from-pc", "wincalendar-phone-wincalendar", "days.ics", "Windows Calendar", "Phone"},
    {"from-pc", "wincalendar-phone-wincalendar", "todos.ics", "Windows Calendar", "Phone"},
    // The PC's content replaces the phone's, which held an item of its own.
    {"replace-phone", "phone-outlook-phone", "folds.vcf", "Phone", "Outlook"},
    {"replace-phone", "phone-outlook-phone", "escapes.vcf", "Phone", "Outlook"},
    {"replace-phone", "phone-outlook-phone", "scripts.vcf", "Phone", "Outlook"},
    {"replace-phone", "phone-wincontacts-phone", "long.vcf", "Phone", "Windows Contacts"},
    {"replace-phone", "phone-outlook-phone", "photo.vcf", "Phone", "Outlook"},
    {"replace-phone", "phone-outlook-phone", "recurrence.ics", "Phone", "Outlook"},
    {"replace-phone", "phone-outlook-phone", "zones.ics", "Phone", "Outlook"},
    {"replace-phone", "phone-outlook-phone", "days.ics", "Phone", "Outlook"},
    {"replace-phone", "wincalendar-phone-wincalendar", "todos.ics", "Windows Calendar", "Phone"},
    // A phone synchronised without SyncML, through its own engine, which offers no replacing of
    // its content. Its calendar server gives every meeting half an hour and a series that ends
    // its first occurrence alone.
    {"afresh", "wincalendar-phone-wincalendar", "days.ics", "Windows Calendar", "Phone", "KV-40"},
    {"from-phone", "phone-wincalendar-phone", "zones.ics", "Phone", "Windows Calendar", "KV-40"},
    {"from-pc", "wincalendar-phone-wincalendar", "recurrence.ics", "Windows Calendar", "Phone",
     "KV-40"},
};

INSTANTIATE_TEST_SUITE_P(Corpus, ModeFidelity, testing::ValuesIn(kModeTrips));

} // namespace
