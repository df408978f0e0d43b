// sync-roundtrip PATH INPUT OUTDIR: carries the items of INPUT (a .vcf, .vcs or .ics file) along
// PATH through whole synchronisations in a root of its own, and writes what each store held
// into OUTDIR. Exits 0 when every run worked and a last run with nothing changed wrote neither
// store.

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
    std::fprintf(stderr,
                 "usage: sync-roundtrip PATH INPUT OUTDIR\n"
                 "PATH is one of %s; INPUT a .vcf, .vcs or .ics file of one or many items.\n"
                 "OUTDIR gets middle.* after the first run, last.* after the second, and\n"
                 "result1.txt to result3.txt; the third run, with nothing changed, must write\n"
                 "neither store. An event or a to-do that lies wholly outside the partnership's\n"
                 "calendar window, which the first run names, is not synchronised.\n",
                 qPrintable(names.join(u", "_qs)));
}

class Trip : public testing::Test
{
public:
    Trip(const roundtrip::RoundTripPath& path, QString input, QString outputFolder)
        : m_path(path)
        , m_input(std::move(input))
        , m_outputFolder(std::move(outputFolder))
    {}

    void TestBody() override { roundtrip::travel(m_path, m_input, m_outputFolder); }

private:
    const roundtrip::RoundTripPath& m_path;
    QString m_input;
    QString m_outputFolder;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        printUsage();
        return 2;
    }
    const roundtrip::RoundTripPath* path = roundtrip::findPath(QString::fromLocal8Bit(argv[1]));
    const QFileInfo input(QString::fromLocal8Bit(argv[2]));
    if (!path || !input.isFile()) {
        printUsage();
        return 2;
    }
    const QString outputFolder = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();

    const support::Surroundings surroundings;
    QApplication application(argc, argv);
    support::prepareApplication();
    testing::RegisterTest(
        "RoundTrip", argv[1], nullptr, nullptr, __FILE__, __LINE__,
        [path, file = input.absoluteFilePath(), outputFolder]() -> testing::Test* {
            return new Trip(*path, file, outputFolder);
        });
    return RUN_ALL_TESTS() == 0 ? 0 : 1;
}
