// sync-roundtrip [--mode=MODE | --edit=middle] [--phone=MODEL] PATH INPUT OUTDIR: carries the items
// of INPUT (a .vcf, .vcs or .ics file) along PATH through whole synchronisations in a root of its
// own, the partnerships set to synchronise in MODE, and writes what each store held into OUTDIR.
// Exits 0 when every run worked, each run left alone the side that its mode carries nothing to, and
// a last run with nothing changed wrote neither store.

#include "roundtrip.h"

#include "support/surroundings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

void printUsage()
{
    QStringList names;
    for (const roundtrip::RoundTripPath& path : roundtrip::paths())
        names << QString::fromUtf16(path.name);
    QStringList modes;
    for (const roundtrip::SyncMode& mode : roundtrip::syncModes())
        modes << QString::fromUtf16(mode.name);
    std::fprintf(
        stderr,
        "usage: sync-roundtrip [--mode=MODE | --edit=middle] [--phone=MODEL] PATH INPUT OUTDIR\n"
        "PATH is one of %s; INPUT a .vcf, .vcs or .ics file of one or many items.\n"
        "MODE is how the partnerships synchronise: %s (two-way by default):\n"
        "both ways, both ways after a reset, from the phone to the PC only, from the PC\n"
        "to the phone only, or the PC's content replacing the phone's. MODEL is the\n"
        "virtual phone: %s (KV-500 by default; KV-40 synchronises without SyncML\n"
        "and offers no replace-phone).\n"
        "OUTDIR gets filled.*, the first PC store as its user filled it, where PATH\n"
        "starts on the PC, middle.* after the first run, last.* after the second, and\n"
        "result1.txt to result3.txt; the third run, with nothing changed, must write\n"
        "neither store. The first run synchronises both ways where MODE would carry\n"
        "nothing along PATH; a run leaves alone the side that MODE carries nothing to.\n"
        "After a one-way MODE, result4.txt is a run set back to both ways, which\n"
        "carries the item that the user made on the side that MODE kept it on, and\n"
        "leaves there as the user left it the item that the user changed.\n"
        "filled.*, here and in the leg below, must hold every field of INPUT but those\n"
        "that the table of fields lets a store of its kind drop or keep otherwise and\n"
        "those, listed with their files, that its user's windows cannot say or that no\n"
        "row covers yet.\n"
        "An event or a to-do that lies wholly outside the partnership's calendar window,\n"
        "which the first run names, is not synchronised.\n"
        "--edit=middle runs one partnership both ways twice, the middle store's user\n"
        "changing one field of every item between (a contact's note, an entry's\n"
        "description, or its location with KV-40, which keeps no description, but a\n"
        "to-do's where the middle store keeps none, on a KV-40, in Outlook and Notes,\n"
        "and with KV-40 its description in the Organizer, which keeps no place: that\n"
        "change stays on the PC; the Organizer's user changes the text of each notepad\n"
        "page too, Outlook's the text of each note, and the phone's user the text of\n"
        "each of its notes, which are the PC's journal entries):\n"
        "OUTDIR gets filled.*, middle.*, changed.*, edited.* and settled.*, the stores\n"
        "before and after each step, and result1.txt to result3.txt. The first store\n"
        "must keep every field that it held, the edited one with the middle store's\n"
        "value but where the run named it as one that the phone has no place for or\n"
        "where the entry starts after the calendar window and so stays as it was,\n"
        "nothing doubled on either side, and a third run must write neither store.\n"
        "The middle store after the first run must hold every field of the first that\n"
        "the table of fields gives no row, with either phone.\n",
        qPrintable(names.join(u", "_qs)), qPrintable(modes.join(u", "_qs)),
        qPrintable(roundtrip::tripModels().join(u", "_qs)));
}

/// Takes the options that stand before the arguments: false for one that is not known.
bool readOptions(QStringList& arguments, roundtrip::TripOptions& options)
{
    while (!arguments.isEmpty() && arguments.front().startsWith(u"--"_qs)) {
        const QString option = arguments.takeFirst();
        if (option.startsWith(u"--mode="_qs)) {
            options.mode = roundtrip::findSyncMode(option.mid(7));
            if (!options.mode)
                return false;
        } else if (option == u"--edit=middle"_qs) {
            options.editMiddle = true;
        } else if (option.startsWith(u"--phone="_qs)) {
            options.model = option.mid(8);
            if (!roundtrip::tripModels().contains(options.model))
                return false;
        } else {
            return false;
        }
    }
    // The leg of an edit in the middle runs both ways.
    if (options.editMiddle && options.mode != &roundtrip::twoWay())
        return false;
    return roundtrip::offersMode(options.model, *options.mode);
}

class Trip : public testing::Test
{
public:
    Trip(const roundtrip::RoundTripPath& path, QString input, QString outputFolder,
         roundtrip::TripOptions options)
        : m_path(path)
        , m_input(std::move(input))
        , m_outputFolder(std::move(outputFolder))
        , m_options(std::move(options))
    {}

    void TestBody() override { roundtrip::travel(m_path, m_input, m_outputFolder, m_options); }

private:
    const roundtrip::RoundTripPath& m_path;
    QString m_input;
    QString m_outputFolder;
    roundtrip::TripOptions m_options;
};

/// The one trip always runs: a test program that starts this one passes on its own sharding and
/// filter in the environment, which would leave nothing to run here and a success with no files.
void takeNoTestSelection()
{
    qunsetenv("GTEST_SHARD_INDEX");
    qunsetenv("GTEST_TOTAL_SHARDS");
    GTEST_FLAG_SET(filter, "*");
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    takeNoTestSelection();
    QStringList arguments;
    for (int at = 1; at < argc; ++at)
        arguments << QString::fromLocal8Bit(argv[at]);
    roundtrip::TripOptions options;
    if (!readOptions(arguments, options) || arguments.size() != 3) {
        printUsage();
        return 2;
    }
    const roundtrip::RoundTripPath* path = roundtrip::findPath(arguments[0]);
    const QFileInfo input(arguments[1]);
    if (!path || !input.isFile()) {
        printUsage();
        return 2;
    }
    const QString outputFolder = QFileInfo(arguments[2]).absoluteFilePath();
    const std::string testName = arguments[0].toStdString();

    const support::Surroundings surroundings;
    QApplication application(argc, argv);
    support::prepareApplication();
    testing::RegisterTest(
        "RoundTrip", testName.c_str(), nullptr, nullptr, __FILE__, __LINE__,
        [path, file = input.absoluteFilePath(), outputFolder, options]() -> testing::Test* {
            return new Trip(*path, file, outputFolder, options);
        });
    const bool passed = RUN_ALL_TESTS() == 0;
    return passed && testing::UnitTest::GetInstance()->test_to_run_count() == 1 ? 0 : 1;
}
