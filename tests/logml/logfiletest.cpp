// Logs written as files and read back: the bytes of the file, the text form and its DTD, the
// archives, a write that fails, and files that are no logs.

#include "logfixture.h"

#include "logml/enclogobject.h"
#include "logml/logreader.h"

#include "platform/registry.h"
#include "support/pczone.h"
#include "support/process.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace logml;

namespace {

// Carries an ampersand, angle brackets and ]]>, the mark that ends a CDATA section, so the tests
// show whether such a name survives both the binary and the text form.
const QString kAwkwardName = QStringLiteral("A&B ]]> <x>");

/// A log with an element of every kind, as a run makes it.
void fillRunLog(CLogObjectPtrArray& log)
{
    // The order matters to the tests: the kLogHeader element must stay at index 8, where the first
    // test looks for its changed type.
    log.Add(element(kLogFName, QStringLiteral("KV-500 & Ann's phone")));
    log.Add(element(kLogAdd, QStringLiteral("Contact added"), contactCard(kAwkwardName), {},
                    kDataContact, kStorePhone));
    log.Add(element(kLogMod, QStringLiteral("Changed"), contactCard(QStringLiteral("Zed")),
                    contactCard(QStringLiteral("Zed;Z")), kDataContact, kStorePim));
    // The value 0 stands in the key as 00000000, so this event sorts before both contacts when the
    // log is read back.
    log.Add(element(kLogDel, QStringLiteral("Deleted"),
                    QStringLiteral("BEGIN:VEVENT\r\nSUMMARY:Dentist\r\nDTSTART:20090105T100000\r\n"
                                   "END:VEVENT\r\n"),
                    {}, 0, kStoreFiles));
    // Letters outside ASCII in all three texts, and a code in the third value, which fieldsOf
    // compares too.
    log.Add(element(kLogWrn, QStringLiteral("Warnung: Straße"), QStringLiteral("Détail"),
                    QStringLiteral("Lösung"), 0, 0, 4002));
    log.Add(element(kLogCompVer, QStringLiteral("Vossa_Synch.so"), QStringLiteral("/opt/suite"),
                    QStringLiteral("3.1 (2)"), 1));
    // The second text is itself markup with its own XML declaration and must come back as plain
    // text, not as part of the log's structure.
    log.Add(element(kLogCfg, QStringLiteral("Settings"), {},
                    QStringLiteral("<?xml version=\"1.0\"?><a/>")));
    log.Add(element(kLogTmg, QStringLiteral("Timing"), QStringLiteral("<table/>")));
    log.Add(element(kLogHeader, QStringLiteral("Made as information"), QStringLiteral("det")));
}

// Flattens each element to strings so that whole logs compare with one EXPECT_EQ. The sixth field,
// index 5, is the sort key, or empty where the key is not valid; the first test splits on that.
// The first two values are not compared.
std::vector<QStringList> fieldsOf(const CLogObjectPtrArray& log)
{
    std::vector<QStringList> fields;
    for (int index = 0; index < log.GetSize(); ++index) {
        const CLogObject& entry = *log.GetAt(index);
        fields.push_back({QString::number(entry.m_nType), entry.m_strTitle, entry.m_strText1,
                          entry.m_strText2, QString::number(entry.m_nValue3),
                          entry.m_bSortKeyValid ? entry.m_strSortKey : QString()});
    }
    return fields;
}

// A file that cannot be opened gives an empty array, which ReadLog refuses like any other damaged
// input, so a missing file fails the caller's check.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Files grow no larger than that while it lives, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Going over the limit raises SIGXFSZ, whose default action ends the process. Ignored, it
        // lets the write return an error instead, which is what the test wants to see. The signal
        // stays ignored after the destructor.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Starting from the old limits keeps the hard limit as it was. Only the soft limit is
        // lowered, so the destructor can raise it again without privileges.
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    // The limits found by the constructor; they hold for the whole process, so every test after
    // this one depends on their being put back.
    rlimit m_before{};
};

// Gives each test a temporary folder of its own, which goes with its files when the test ends, so
// fixed names such as A.lml cannot clash between tests.
class LogFile : public testing::Test
{
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(LogFile, ALogReadsBackAsItWasWritten)
{
    CLogObjectPtrArray log;
    fillRunLog(log);
    ASSERT_EQ(log.WriteLog(path("A.lml"), QStringLiteral("Run of today"), false), 0);
    // Writing also changes the list in memory: the modified flag is cleared, the kLogHeader
    // element becomes kLogInf and records get their sort keys. That is why the expected fields are
    // taken from the log after WriteLog, not before.
    EXPECT_FALSE(log.m_bModified);
    EXPECT_EQ(log.GetAt(8)->m_nType, kLogInf) << "a type of no element is written as Inf";

    CLogObjectPtrArray read;
    ASSERT_EQ(ReadLog(contents(path("A.lml")), read), 0);
    EXPECT_EQ(read.m_strHeaderTitle, QStringLiteral("Run of today"));
    // The time is that of the write, so the test can only ask that there is one.
    EXPECT_FALSE(read.m_strHeaderTime.isEmpty());
    EXPECT_EQ(read.m_strFileName, QStringLiteral("KV-500 & Ann's phone"));
    // The reader puts records in the order of their keys, the other elements after them.
    std::vector<QStringList> expected = fieldsOf(log);
    // Splitting keeps the written order within each group, so the elements without a key are
    // expected in exactly the order they were added.
    std::vector<QStringList> keyed;
    std::vector<QStringList> others;
    for (const QStringList& fields : expected)
        (fields[5].isEmpty() ? others : keyed).push_back(fields);
    // std::sort does not keep equal elements in order, which is harmless here because the three
    // keys differ.
    std::sort(keyed.begin(), keyed.end(),
              [](const QStringList& a, const QStringList& b) { return a[5] < b[5]; });
    keyed.insert(keyed.end(), others.begin(), others.end());
    EXPECT_EQ(fieldsOf(read), keyed);
    // The deleted event's key: data type 0 in eight digits, then its DTSTART, then its summary in
    // upper case.
    EXPECT_EQ(read.GetAt(0)->m_strSortKey, QStringLiteral("00000000 : 20090105T100000 : DENTIST"));
}

/// Our writer stores the time of the run on the PC's clock; another writer may store it in UTC.
/// Either is shown on the PC's clock, also a time in UTC whose figures name the hour that the PC's
/// clock skips as its summer time begins.
TEST_F(LogFile, TheHeadersTimeIsShownOnThePcsClockWhetherStoredInUtcOrNot)
{
    // Must stand before the rows, because QDateTime made from a date and a time means local time.
    // On 28 March 2027 Berlin's clock jumps from 2:00 to 3:00 at 1:00 UTC, so 02:30Z is 4:30
    // there, while 2:30 itself does not exist on that clock.
    const support::PcZone zone("Europe/Berlin");
    const struct
    {
        // A closing Z marks UTC; without it the figures are shown as they stand, and a date alone
        // counts as midnight.
        const char* stored;
        QDateTime shown;
    } cases[] = {
        {"20270328T023000Z", QDateTime(QDate(2027, 3, 28), QTime(4, 30))},
        {"20270328T013000Z", QDateTime(QDate(2027, 3, 28), QTime(3, 30))},
        {"20270115T090000Z", QDateTime(QDate(2027, 1, 15), QTime(10, 0))},
        {"20270115T090000", QDateTime(QDate(2027, 1, 15), QTime(9, 0))},
        {"20270115", QDateTime(QDate(2027, 1, 15), QTime(0, 0))},
    };
    for (const auto& row : cases) {
        CLogObjectPtrArray log;
        log.Add(element(kLogWrn, QStringLiteral("Warning"), QStringLiteral("Detail")));
        // BuildDocument takes the time as text, whereas WriteLog sets its own, so each row can fix
        // the time without a file.
        const syncmodel::CByteStream document =
            log.BuildDocument(QStringLiteral("Run"), QString::fromLatin1(row.stored), false);
        CLogObjectPtrArray read;
        ASSERT_EQ(ReadLog(document.bytes(), read), 0) << row.stored;
        // The reader gives the time as text in the system locale's long format, so the expected
        // time goes through the same formatting.
        EXPECT_EQ(read.m_strHeaderTime.toStdString(),
                  QLocale::system().toString(row.shown, QLocale::LongFormat).toStdString())
            << row.stored;
    }
}

TEST_F(LogFile, ALongLogReadsBackWhole)
{
    CLogObjectPtrArray log;
    std::uint32_t seed = 1;
    for (int index = 0; index < 2000; ++index) {
        // Unsigned arithmetic wraps by definition, so the seed runs through the same names in
        // every run.
        seed = seed * 1103515245u + 12345u;
        // Multiples of 6 put their own number in the title and the odd multiples of 3 put 0. Thus
        // 3, 9 and 15 all repeat the "Warning 0" of index 0.
        if (index % 3 == 0)
            log.Add(element(kLogWrn, QStringLiteral("Warning %1").arg(index % 6 ? 0 : index),
                            QStringLiteral("The phone's memory is full.")));
        else
            log.Add(element(kLogAdd, QStringLiteral("Contact added"),
                            contactCard(QStringLiteral("Name%1;Given").arg(seed >> 8)), {},
                            kDataContact));
    }
    ASSERT_EQ(log.WriteLog(path("long.lml"), QStringLiteral("Long"), false), 0);
    CLogObjectPtrArray read;
    ASSERT_EQ(ReadLog(contents(path("long.lml")), read), 0);
    // Repeated warnings are still separate elements in the file; they are merged only in the count
    // below.
    ASSERT_EQ(read.GetSize(), 2000);
    for (int index = 1; index < read.GetSize(); ++index) {
        const CLogObject& before = *read.GetAt(index - 1);
        const CLogObject& after = *read.GetAt(index);
        // A keyed element needs a keyed one before it, so this also proves that the elements
        // without a key form one block at the end.
        if (after.m_bSortKeyValid) {
            EXPECT_TRUE(before.m_bSortKeyValid && before.m_strSortKey <= after.m_strSortKey);
        }
    }
    // The multiples of 6 from 0 to 1998 give 334 different titles; the 333 other warnings repeat
    // the first and add nothing.
    EXPECT_EQ(read.GetWarningCount(), 334);
}

TEST_F(LogFile, TheFileIsOneEncodedElementAfterTheHeader)
{
    CLogObjectPtrArray log;
    fillRunLog(log);
    ASSERT_EQ(log.WriteLog(path("A.lml"), QStringLiteral("Run"), false), 0);
    // Checks the bytes apart from our own reader, which could share a mistake with the writer.
    // After 33 header bytes and two more comes the length, seven bits a byte with the highest
    // first, and the top bit set on all but the last: 0x81 0x00 would be 128. It must cover
    // everything up to the single closing byte.
    const support::Finished python = support::runPython(QStringLiteral(R"(
import sys
data = open(sys.argv[1], 'rb').read()
header = b'\x02\x00\x00\x6a\x1c-//LOGML//DTD LogML 1.0//EN\x00'
assert data[:33] == header, data[:33]
assert data[33:35] == b'\x70\xc3', data[33:35]
length, at = 0, 35
while True:
    length = length * 128 + (data[at] & 0x7f)
    at += 1
    if data[at - 1] < 0x80:
        break
assert at + length + 1 == len(data), (at, length, len(data))
assert data[-1] == 0x01
print(length)
)"),
                                                        {path("A.lml")});
    EXPECT_EQ(python.exitCode, 0) << python.errors.toStdString();

    // An element without content shows the smallest form: the same two opening bytes, a length of
    // 0 and the closing byte, four in all.
    CEncLogObject empty;
    EXPECT_EQ(empty.Encode(true, nullptr), 4);
    syncmodel::CByteStream bytes;
    empty.GetOutput(bytes);
    // The size is given because the third byte is zero and would otherwise end the string there.
    EXPECT_EQ(bytes.bytes(), QByteArray("\x70\xC3\x00\x01", 4));
}

TEST_F(LogFile, TheTextFormIsValidXmlAndMakesTheSameLog)
{
    CLogObjectPtrArray log;
    fillRunLog(log);
    ASSERT_EQ(log.WriteLog(path("A.lml"), QStringLiteral("Run <1>"), false), 0);
    const support::Finished xml = support::run("kavrel-logml", {"xml", path("A.lml")});
    ASSERT_EQ(xml.exitCode, 0) << xml.errors.toStdString();
    // Two forms pass: the ampersand escaped, or left as it is with ]]> changed to }}> so that it
    // cannot end a CDATA section early. Either way the last check of this test wants the original
    // name back.
    EXPECT_TRUE(xml.output.contains("A&amp;B") || xml.output.contains("A&B }}> <x>"));
    QFile text(path("A.xml"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(xml.output);
    // Closed before xmllint starts, since buffered text might otherwise not yet be in the file.
    text.close();
    const support::Finished lint = support::run(
        "xmllint", {"--noout", "--dtdvalid", LOGML_TEST_FOLDER "/logml.dtd", path("A.xml")});
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString() << xml.output.toStdString();

    const support::Finished lml =
        support::run("kavrel-logml", {"lml", path("A.xml"), path("B.lml")});
    ASSERT_EQ(lml.exitCode, 0) << lml.errors.toStdString();
    // The two files are compared by what they read as, not byte by byte.
    CLogObjectPtrArray first;
    CLogObjectPtrArray second;
    ASSERT_EQ(ReadLog(contents(path("A.lml")), first), 0);
    ASSERT_EQ(ReadLog(contents(path("B.lml")), second), 0);
    EXPECT_EQ(fieldsOf(first), fieldsOf(second));
    EXPECT_EQ(second.m_strHeaderTitle, QStringLiteral("Run <1>"));
    // Index 1 because the event's key, starting 00000000, sorts first, and A&B comes before ZED
    // among the contacts.
    EXPECT_EQ(second.GetAt(1)->m_strText1, contactCard(kAwkwardName));
}

TEST_F(LogFile, ArchivesMoveOnAndTheOldestGoes)
{
    const QString log = path("A.lml");
    for (int run = 1; run <= 5; ++run) {
        CLogObjectPtrArray list;
        list.Add(element(kLogInf, QStringLiteral("Run %1").arg(run)));
        // Asked for anew on each list, as WriteLog clears the flag once it has written.
        list.SetRotateArchives(true);
        ASSERT_EQ(list.WriteLog(log, QStringLiteral("Run %1").arg(run), false), 0);
        EXPECT_FALSE(list.m_bRotateArchives);
    }
    // A missing or unreadable file gives an empty title, which equals none of the expected ones.
    auto titleOf = [&](const QString& name) {
        CLogObjectPtrArray read;
        return ReadLog(contents(path(name)), read) == 0 ? read.m_strHeaderTitle : QString();
    };
    // Five writes leave the newest and three archives: Run 5, then 4, 3 and 2. Run 1 would have
    // been number 4 and is gone.
    EXPECT_EQ(titleOf("A.lml"), QStringLiteral("Run 5"));
    EXPECT_EQ(titleOf("A (1).lml"), QStringLiteral("Run 4"));
    EXPECT_EQ(titleOf("A (3).lml"), QStringLiteral("Run 2"));
    EXPECT_FALSE(QFile::exists(path("A (4).lml")));

    // A path without extension, and a huge count that must not keep the run busy.
    syncmodel::CEnvironmentControl environment;
    ASSERT_TRUE(platform::Registry::user().setNumber(environment.GetSettingsKey(),
                                                     QStringLiteral("LogArchives"), 0x7FFFFFFF));
    for (int run = 1; run <= 2; ++run) {
        CLogObjectPtrArray list;
        list.Add(element(kLogInf, QStringLiteral("Run")));
        list.SetRotateArchives(true);
        ASSERT_EQ(list.WriteLog(path("B"), QStringLiteral("Run %1").arg(run), false), 0);
    }
    EXPECT_EQ(titleOf("B (1)"), QStringLiteral("Run 1"));
    // With a count of 0 the log is overwritten in place. The old archive stays as it is, and the
    // request to rotate is still used up.
    ASSERT_TRUE(platform::Registry::user().setNumber(environment.GetSettingsKey(),
                                                     QStringLiteral("LogArchives"), 0));
    CLogObjectPtrArray list;
    list.Add(element(kLogInf, QStringLiteral("Run")));
    list.SetRotateArchives(true);
    EXPECT_EQ(list.WriteLog(path("B"), QStringLiteral("Run 3"), false), 0);
    EXPECT_FALSE(list.m_bRotateArchives);
    EXPECT_EQ(titleOf("B (1)"), QStringLiteral("Run 1")) << "nothing renamed";
    EXPECT_EQ(titleOf("B"), QStringLiteral("Run 3"));
    CLogObjectPtrArray empty;
    // An empty list gives 1 rather than 0, yet the file is there afterwards.
    EXPECT_EQ(empty.WriteLog(path("C.lml"), QStringLiteral("Empty"), false), 1);
    EXPECT_TRUE(QFile::exists(path("C.lml")));
}

TEST_F(LogFile, OnlyItsOwnerMayReadALog)
{
    // A log holds the contacts and events of a run. One that another user could read before is
    // narrowed when it is written again.
    const QString log = path("A.lml");
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // The first round makes a new file, the second meets one opened to others and asks for
    // rotation, and the write after the loop meets such a file without rotation.
    for (const bool rotate : {false, true}) {
        CLogObjectPtrArray list;
        fillRunLog(list);
        list.SetRotateArchives(rotate);
        ASSERT_EQ(list.WriteLog(log, QStringLiteral("Run"), false), 0);
        // The mask drops the flags that Qt adds for the current user, which would upset a plain
        // comparison.
        EXPECT_EQ(QFile::permissions(log) & (ownerOnly | others), ownerOnly);
        ASSERT_TRUE(QFile::setPermissions(log, ownerOnly | QFileDevice::ReadGroup
                                                   | QFileDevice::ReadOther));
    }
    CLogObjectPtrArray list;
    fillRunLog(list);
    ASSERT_EQ(list.WriteLog(log, QStringLiteral("Again"), false), 0);
    EXPECT_EQ(QFile::permissions(log) & (ownerOnly | others), ownerOnly);
}

TEST_F(LogFile, AWriteThatFailsKeepsTheOldLogAndSaysSo)
{
    const QString log = path("A.lml");
    CLogObjectPtrArray first;
    first.Add(element(kLogInf, QStringLiteral("First")));
    ASSERT_EQ(first.WriteLog(log, QStringLiteral("First"), false), 0);
    const QByteArray before = contents(log);

    CLogObjectPtrArray second;
    second.Add(element(kLogInf, QStringLiteral("Second")));
    second.SetRotateArchives(true);
    {
        // Sixteen bytes are fewer than the file's header, so no log can be completed. The inner
        // scope lifts the limit again before the checks.
        const FileSizeLimit full(16);
        EXPECT_EQ(second.WriteLog(log, QStringLiteral("Second"), true), syncmodel::E_FAIL);
    }
    EXPECT_FALSE(QFile::exists(path("A (1).lml"))) << "no archive of a log that stays";
    // The list must still count as unsaved and name no path, so that ShowLog does not take the
    // older log for this one.
    EXPECT_TRUE(second.m_bModified);
    EXPECT_TRUE(second.m_strLastPath.isEmpty());
    EXPECT_EQ(second.ShowLog(), 2);
    EXPECT_EQ(contents(log), before);
    EXPECT_EQ(second.WriteLog({}, QStringLiteral("x"), false), syncmodel::E_INVALIDARG);
}

TEST_F(LogFile, CutAndGarbledFilesAreNoLogs)
{
    CLogObjectPtrArray log;
    fillRunLog(log);
    ASSERT_EQ(log.WriteLog(path("A.lml"), QStringLiteral("Run"), false), 0);
    const QByteArray whole = contents(path("A.lml"));
    // Cuts at telling places: nothing at all, within the 33-byte header, shortly after the element
    // begins, and halfway through the content.
    std::vector<QByteArray> damaged = {
        {}, whole.left(20), whole.left(40), whole.left(whole.size() / 2)};
    QByteArray garbled = whole;
    // Starting at 40 leaves the header whole, so the reader has to notice the damage further in.
    // XOR with a value other than zero changes every byte it touches.
    for (qsizetype at = 40; at < garbled.size(); at += 7)
        garbled[at] = char(garbled[at] ^ 0x5A);
    damaged.push_back(garbled);
    // The text form is no log to ReadLog either; the tool's lml command has to convert it first.
    damaged.push_back("<LogML><Body><Sum><Title>x</Title></Sum></Body></LogML>");
    for (const QByteArray& bytes : damaged) {
        CLogObjectPtrArray read;
        LogReading reading;
        EXPECT_NE(ReadLog(bytes, read, &reading), 0) << bytes.size();
    }
    QFile cut(path("cut.lml"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.left(whole.size() / 2));
    cut.close();
    // The tool must refuse the same kind of damage with exit code 1 and a readable message, not
    // print half a log.
    const support::Finished xml = support::run("kavrel-logml", {"xml", path("cut.lml")});
    EXPECT_EQ(xml.exitCode, 1);
    EXPECT_TRUE(xml.errors.contains("not a synchronisation log")) << xml.errors.toStdString();
}
