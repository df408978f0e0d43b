/*
 * Runs a synchronisation in a separate process whose profile lies on a full disk, and checks what
 * it reports and that the profile is left byte for byte as it was. The test prepares the profile
 * and two card folders and names the folders in environment variables. A shell script then does
 * the copying, filling, running and comparing, and its output is what the test judges.
 */
#include "synchfixture.h"

#include "support/process.h"
#include "support/smalldisk.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace synchtest;

namespace {

constexpr int kCards = 20;

/// On a small disk of the run's own, copies the profile there, fills the disk and runs one
/// synchronisation of the copy; afterwards tells whether the copy is still the profile.
constexpr auto kOnAFullDisk = R"(
cp "$2" "$1/profile.qsf" || exit 3
dd if=/dev/zero of="$1/filler" bs=4k 2>/dev/null
"$3" "$1/profile.qsf"
cmp -s "$2" "$1/profile.qsf" && echo kept
exit 0
)";

void writeCards(const QString& folder)
{
    QDir().mkpath(folder);
    for (int n = 0; n < kCards; ++n) {
        QFile file(QDir(folder).filePath(u"a%1.vcf"_qs.arg(n)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            u"BEGIN:VCARD\r\nVERSION:2.1\r\nUID:a%1\r\nN:Family%1;Given\r\nEND:VCARD\r\n"_qs.arg(n)
                .toUtf8());
    }
}

} // namespace

TEST_F(SynchTest, AFullDiskIsToldOnceAndTheProfileIsKept)
{
    writeProfile([](syncmodel::CSynchSetup& setup) {
        setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
        setup.SetApplicationKey(0, syncmodel::kContacts, u"MEMA"_qs);
        setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
        setup.SetDeleteThreshold(1000);
    });
    const QString one = support::scratchPath(u"one"_qs);
    const QString other = support::scratchPath(u"other"_qs);
    writeCards(one);
    QDir().mkpath(other);
    qputenv("SYNCH_TEST_STORE_MEMA", one.toUtf8());
    qputenv("SYNCH_TEST_STORE_MEMB", other.toUtf8());

    const QString runner = QCoreApplication::applicationDirPath() + u"/synch_run"_qs;
    // In the script $1 is the small disk, $2 the profile and $3 the runner.
    const support::Finished run =
        support::runOnSmallDisk(support::scratchPath(u"small disk"_qs), u"1m"_qs,
                                QString::fromUtf8(kOnAFullDisk), {m_profile, runner});
    qunsetenv("SYNCH_TEST_STORE_MEMA");
    qunsetenv("SYNCH_TEST_STORE_MEMB");
    // The script exits with 3 only when the copy fails; otherwise it ends with 0 whatever the
    // runner answered.
    ASSERT_NE(run.exitCode, 3) << "the profile could not be copied to the small disk: "
                               << run.errors.toStdString();

    const QStringList lines = QString::fromUtf8(run.output).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << run.errors.toStdString();
    // The runner's status comes first, here the storage code for a full medium; `kept` comes last,
    // from the script's cmp, and is missing if a single byte differs.
    EXPECT_EQ(lines.first(), u"80030070"_qs) << run.output.toStdString();
    EXPECT_EQ(lines.filter(u"report: The disk is full"_qs).size(), 1) << run.output.toStdString();
    EXPECT_EQ(lines.last(), u"kept"_qs) << run.output.toStdString();
}
