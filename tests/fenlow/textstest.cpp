// The texts of the folder synchronisation: connectivity error names and texts, the names of
// the failing calls, and the operation texts, with and without diagnostics.

#include "sync/fenlow/module/fenlowapp.h"
#include "sync/fenlow/run/callbackinterface.h"
#include "sync/fenlow/run/operationtexts.h"

#include "syncmodel/connectivity/connectivityerrors.h"
#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"

#include "phone/codenames.h"

#include "support/engines/recordingsink.h"

#include "platform/registry.h"

#include <gtest/gtest.h>

using namespace fenlow;

namespace {

const QString kSettingsKey = u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs;

class TextsTest : public ::testing::Test
{
protected:
    // Stores the level under the user's settings key and then has the application object read it
    // again. Both outlive a single test, so tests that raise the level to 0x1000 put it back to 3
    // at their end, or later tests would get the texts with diagnostics.
    static void setLoggingLevel(std::uint32_t level)
    {
        platform::Registry::user().setNumber(kSettingsKey, u"LoggingLevel"_qs, level);
        CFenlowApp::instance().refreshLoggingLevel();
    }
    static QString string(int id) { return CFenlowApp::instance().string(id); }
};

TEST_F(TextsTest, CodeNamesFollowTheirRanges)
{
    // A known range is not enough for a name: 0x80500004 has one, while 0x80500009 beside it gives
    // the unknown text. The two tabs that end the last name are part of the expected value, so the
    // comparison fails if they are trimmed.
    const struct
    {
        std::uint32_t code;
        const char16_t* name;
    } cases[] = {
        {0x80100101, u"Unknown Error"},     {0x80500004, u"ESARV_FOLDER_ALREADY_EXIST"},
        {0x80500009, u"Unknown Error"},     {0x80900000, u"Unknown Error"},
        {0x80300001, u"ESARV_MEMORY_FULL"}, {0x80100004, u"ESARV_NOT_INITIALIZED\t\t"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(phone::ConnectivityErrorName(phone::Code(entry.code)),
                  QString::fromUtf16(entry.name))
            << std::hex << entry.code;
}

TEST_F(TextsTest, ErrorTextsAddTheCodeOnlyWithDiagnostics)
{
    setLoggingLevel(3);
    QString message;
    QString detail;
    // The message and the detail are separate string resources. At level 3 both come back exactly
    // as stored, with no code added.
    ConnectivityErrorTexts(0x80200006, message, &detail);
    EXPECT_EQ(message, string(4006));
    EXPECT_EQ(detail, string(4007));
    EXPECT_FALSE(message.isEmpty());

    setLoggingLevel(0x1000);
    // The detail is optional, so a null pointer is accepted for it. With diagnostics the code is
    // appended to the message alone; the details checked below still equal their resources
    // exactly.
    ConnectivityErrorTexts(0x80200006, message, nullptr);
    EXPECT_EQ(message, string(4006) + u"\n\nError code: ESARV_CONNECTION_LOST (0x80200006)."_qs);
    ConnectivityErrorTexts(0x80300001, message, &detail);
    EXPECT_TRUE(message.startsWith(string(4015)));
    EXPECT_EQ(detail, string(20144));
    ConnectivityErrorTexts(0x80100016, message, &detail);
    EXPECT_TRUE(message.startsWith(string(4002)));
    EXPECT_EQ(detail, string(4003));
    setLoggingLevel(3);
}

TEST_F(TextsTest, FunctionNamesNeedDiagnosticsExceptTheRunsOwn)
{
    setLoggingLevel(3);
    // Number 2 has a text from the resources at either level. Numbers 10 and 12 give an empty
    // string until diagnostics are on; then 10 gives its call name and 12, which has none, is
    // shown as eight hexadecimal digits, 0x0000000C.
    EXPECT_EQ(FolderSyncFunctionName(2), string(20127));
    EXPECT_EQ(FolderSyncFunctionName(10), QString());
    EXPECT_EQ(FolderSyncFunctionName(12), QString());

    setLoggingLevel(0x1000);
    EXPECT_EQ(FolderSyncFunctionName(10), u"DAOpenFolderSync()"_qs);
    EXPECT_EQ(FolderSyncFunctionName(11), u"FSyncAPI_Initialize()"_qs);
    EXPECT_EQ(FolderSyncFunctionName(12), u"Unknown function: 0x0000000C"_qs);
    setLoggingLevel(3);
}

TEST_F(TextsTest, OperationTextsNameTheLastComponentAndTheFolderForm)
{
    setLoggingLevel(3);
    phone::FolderSyncChange file;
    file.kind = phone::kFolderSyncFile;
    file.path = u"\\Photos\\2024\\beach.jpg";
    EXPECT_EQ(FolderSyncOperationText(phone::kFolderSyncAdded, &file),
              string(20134).replace(u"%s"_qs, u"beach.jpg"_qs));
    phone::FolderSyncChange folder;
    folder.kind = phone::kFolderSyncFolder;
    // The closing backslash must not count as an empty last component: the name put into the text
    // is "2024", just as "\Photos\2024\beach.jpg" gives "beach.jpg" above. The kind of the change
    // picks the folder wording, here resource 20135.
    folder.path = u"\\Photos\\2024\\";
    EXPECT_EQ(FolderSyncOperationText(phone::kFolderSyncDeleted, &folder),
              string(20135).replace(u"%s"_qs, u"2024"_qs));
    // An operation without a text gives an empty string at this level, and a null change is
    // allowed with it.
    EXPECT_EQ(FolderSyncOperationText(0x4000, nullptr), QString());

    setLoggingLevel(0x1000);
    EXPECT_EQ(FolderSyncOperationText(0x4000, nullptr), u"Unknown operation: 0x00004000"_qs);
    // Neither kind nor path is set, so there is no last component to name, and the placeholder is
    // filled with "Unknown file".
    phone::FolderSyncChange unnamed;
    EXPECT_EQ(FolderSyncOperationText(phone::kFolderSyncFileFailed, &unnamed),
              string(20140).replace(u"%s"_qs, u"Unknown file"_qs));
    setLoggingLevel(3);
}

TEST_F(TextsTest, AChangeRecordWithoutTimeOrSizeHoldsItsNameOnly)
{
    // Zero stands for "not known" in both the time and the size, and each then leaves out its
    // whole line instead of writing a zero.
    const QString bare = IFFCallbackInterface::VFileRecord(u"a.txt"_qs, 0, 0);
    EXPECT_TRUE(bare.contains(u"NAME:a.txt"_qs));
    EXPECT_FALSE(bare.contains(u"DATE"_qs));
    EXPECT_FALSE(bare.contains(u"SIZE"_qs));
    // 2024-01-02 03:04:05 UTC.
    const phone::FileTime time = (1704164645ull * 1000 + 11'644'473'600'000ull) * 10'000;
    // The time above turns Unix seconds into milliseconds, adds the milliseconds from 1601 to 1970
    // and multiplies by 10,000 to reach units of 100 nanoseconds. The size is above 4,294,967,295,
    // so it would come out wrong if it passed through 32 bits.
    const QString full = IFFCallbackInterface::VFileRecord(u"a.txt"_qs, time, 5'000'000'000ull);
    EXPECT_TRUE(full.contains(u"DATE:20240102T030405Z"_qs)) << full.toStdString();
    EXPECT_TRUE(full.contains(u"SIZE:5000000000"_qs));
    // A time past the years that a date may have gives no text.
    EXPECT_EQ(IFFCallbackInterface::FileTimeToVDateTime(~phone::FileTime(0), false), QString());
}

TEST_F(TextsTest, AChangesDateIsTheDateWritersTextOfItsInstant)
{
    constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
    // The expected text comes from the general date writer, so the file time conversion is held to
    // the same result for each instant, including those where the writer has no valid date to
    // write.
    const auto written = [](std::int64_t seconds) {
        QString text;
        syncmodel::FormatUtcDateTime(syncmodel::CDateTime::FromUnixSeconds(seconds), text, false);
        return text;
    };
    // The first instant of a file time, leap days of every kind, the last second of the years
    // that a date may have and the first past them, and a sweep of the centuries between.
    std::vector<std::int64_t> seconds = {-kSecondsFrom1601To1970,
                                         0,
                                         951'782'399,
                                         951'782'400,
                                         -2'203'891'200,
                                         4'107'542'399,
                                         4'107'542'400,
                                         80'895'427'199,
                                         80'895'427'200};
    // The step is one second short of 91 days and 16 hours, so the samples drift through the days
    // of the year and the times of day. The sweep ends beyond 80,895,427,200 and so also covers
    // instants past the last valid year.
    for (std::int64_t second = -kSecondsFrom1601To1970; second < 81'000'000'000;
         second += 7'919'999)
        seconds.push_back(second);
    for (const std::int64_t second : seconds) {
        // The offset is added while the number is still signed, which makes the earliest sample
        // exactly 0 before the cast. Second 0 becomes 11,644,473,600 * 10,000,000 =
        // 116,444,736,000,000,000 ticks.
        const phone::FileTime time =
            std::uint64_t(second + kSecondsFrom1601To1970) * kTicksPerSecond;
        EXPECT_EQ(IFFCallbackInterface::FileTimeToVDateTime(time, false), written(second))
            << second;
    }
}

TEST_F(TextsTest, RelativeFoldersRefuseNamesThatLeaveTheFolder)
{
    phone::FolderSyncEntry root;
    root.name = u"";
    root.folder = u"\\";
    phone::FolderSyncEntry photos;
    photos.name = u"Photos";
    photos.folder = u"\\";
    photos.parent = &root;
    phone::FolderSyncEntry file;
    file.name = u"a.jpg";
    file.parent = &photos;
    // The folder is built from the names of the parents: the file's own name is left out, and the
    // root adds none. The relative form uses forward slashes and has no leading one, while the
    // item folder keeps the phone's backslashes.
    EXPECT_EQ(IFFCallbackInterface::RelativeFolder(&file), u"Photos/"_qs);
    EXPECT_EQ(IFFCallbackInterface::GetItemFolder(&file), u"\\Photos\\"_qs);

    // Each of these would change where the joined path leads: ".." climbs out, "a/b" adds a level,
    // and "" or "." names no folder of its own. The empty name is accepted for the root alone,
    // which has no parent. A refusal is an empty optional, not an empty path.
    for (const char16_t* bad : {u"..", u"", u".", u"a/b"}) {
        photos.name = bad;
        EXPECT_FALSE(IFFCallbackInterface::RelativeFolder(&file).has_value())
            << QString::fromUtf16(bad).toStdString();
    }
}

TEST_F(TextsTest, AFailedReadingDropsThePendingChangeAndIsLoggedAsAWarning)
{
    setLoggingLevel(3);
    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    IFFCallbackInterface callbacks(sink.as<IProgress3>(), nullptr, u"/pc"_qs, 0, true,
                                   kPolicyNeutral);
    phone::FolderSyncChange added;
    added.side = phone::kFolderSyncOnTarget;
    added.kind = phone::kFolderSyncFile;
    added.path = u"\\a.txt\\";

    // A change is written once the next notification comes, unless that is a failure.
    ASSERT_EQ(callbacks.Notify(phone::kFolderSyncAdded, 50, &added), phone::SARV_OK);
    // The added file was only held until now; this notification writes it, which makes the first
    // record of type 2.
    ASSERT_EQ(callbacks.Notify(phone::kFolderSyncCopying, 60, nullptr), phone::SARV_OK);
    EXPECT_EQ(sink->logged(2), 1);
    // The same change is held again, but the failure that follows discards it, so the count of
    // type 2 stays at 1 and one record of type 8 appears instead.
    ASSERT_EQ(callbacks.Notify(phone::kFolderSyncAdded, 70, &added), phone::SARV_OK);
    ASSERT_EQ(callbacks.Notify(phone::kFolderSyncReadFailed, 0, nullptr), phone::SARV_OK);
    EXPECT_EQ(sink->logged(2), 1);
    ASSERT_EQ(sink->logged(8), 1);
    const support::LogRecord& warning = sink->log.back();
    EXPECT_EQ(warning.type, 8);
    EXPECT_EQ(warning.numbers[0], 1);
    EXPECT_EQ(warning.title, FolderSyncFunctionName(kFunctionSynchronize));
    EXPECT_EQ(warning.text, string(20128).replace(u"%s"_qs, QString()));
    EXPECT_EQ(warning.text2, QString());
    // Nothing is pending any more: the end writes no change.
    ASSERT_EQ(callbacks.Notify(phone::kFolderSyncEnded, 100, nullptr), phone::SARV_OK);
    EXPECT_EQ(sink->logged(2), 1);
    EXPECT_EQ(callbacks.waitBudget(), 0);
}

} // namespace

TEST_F(TextsTest, AChangeRecordIsTheVObjectWritersVFileEntryForAnyName)
{
    // The file time passed below is 13,348,540,800 seconds after 1601; less 11,644,473,600 that is
    // Unix second 1,704,067,200, the start of 2024.
    const QString tail = u"DATE:20240101T000000Z\r\nSIZE:2048\r\nEND:VFILE\r\n"_qs;
    // Characters outside ASCII add the charset, and a line feed or carriage return switches the
    // value to quoted-printable. There "\r\n" becomes =0D=0A followed by a soft line break, while
    // a lone "\n" becomes =0A without one. With both, the é is written as its two UTF-8 bytes,
    // =C3=A9.
    const struct
    {
        QString name;
        QString line;
    } cases[] = {
        {u"folder 5\\file 502.bin"_qs, u"NAME:folder 5\\file 502.bin"_qs},
        // Nothing is escaped, and no length folds the line.
        {u"a;b:c,d\\e=f\tg"_qs, u"NAME:a;b:c,d\\e=f\tg"_qs},
        {QString(75, u'y'), u"NAME:"_qs + QString(75, u'y')},
        {QString(200, u'z'), u"NAME:"_qs + QString(200, u'z')},
        {QString(), u"NAME:"_qs},
        {u"caf\u00e9 \U0001F600.txt"_qs, u"NAME;CHARSET=UTF-8:caf\u00e9 \U0001F600.txt"_qs},
        {u"line\r\nbreak"_qs, u"NAME;QUOTED-PRINTABLE:line=0D=0A=\r\nbreak"_qs},
        {u"lone\nfeed"_qs, u"NAME;QUOTED-PRINTABLE:lone=0Afeed"_qs},
        {u"caf\u00e9\r\nx"_qs, u"NAME;QUOTED-PRINTABLE;CHARSET=UTF-8:caf=C3=A9=0D=0A=\r\nx"_qs},
    };
    for (const auto& [name, line] : cases) {
        EXPECT_EQ(IFFCallbackInterface::VFileRecord(name, 133485408000000000ull, 2048),
                  u"BEGIN:VFILE\r\nUID:\r\n"_qs + line + u"\r\n"_qs + tail)
            << name.toStdString();
    }
}
