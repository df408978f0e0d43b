/*
 * Saves messages as VMG files and as CSV records, reads them back and compares the fields, then
 * checks the error codes, their texts and the file helpers. The tests build their messages in
 * memory, write them to scratch paths and look at the stored bytes as well as at what the reader
 * makes of them. The CSV separator is shared state of CCSVUtils, so the CSV tests set it before
 * they write or read, and the one that changes it puts the comma back at its end. Messages that
 * the CSV reader adds to a list are deleted by the test.
 */
#include "support/files.h"
#include "phone/api/messages.h"
#include "support/filesizelimit.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "tessaly/model/csv/csvutils.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/errors.h"
#include "tessaly/model/utils/utils.h"

#include <QBuffer>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Without a time specification QDateTime takes these values as local time, so at(2011, 5, 1, 8, 5)
// is five past eight on the PC's clock.
QDateTime at(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The caller owns the message; the lists handed to the CSV writer just borrow it through get().
std::unique_ptr<CMessageSMS> received(const QString& from, const QString& text)
{
    auto sms = std::make_unique<CMessageSMS>();
    sms->SetMessageType(phone::kMessageReceived);
    sms->SetSender(from);
    sms->SetText(text);
    // Whole minutes, because the CSV column holds yyyy.MM.dd HH:mm: seconds would be lost and the
    // comparison after reading back would fail. The one-digit month, hour and minute also show the
    // padding with zeros.
    sms->SetDateReceived(at(2011, 5, 1, 8, 5));
    return sms;
}

// Returns the path of the file written. It reports failures with EXPECT, as gtest's ASSERT cannot
// be used in a function that returns a value.
QString writeCsv(const QList<AMessage*>& messages)
{
    const QString path = support::scratchPath(u"messages.csv"_qs);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Declared after the file, so that at the return the stream is destroyed first and flushes
    // into a file that is still open.
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    EXPECT_TRUE(CCSVUtils::WriteMessagesToCSV(messages, stream));
    return path;
}

TEST(Vmg, RoundTripsAGreekText)
{
    const auto sms = received(u"+302105551234"_qs, u"Καλημέρα, τι κάνεις;"_qs);
    const QString path = support::scratchPath(u"greek.vmg"_qs);
    ASSERT_EQ(sms->SaveToFile(path), 0);

    CMessageSMS loaded;
    ASSERT_EQ(loaded.LoadFromFile(path), 0);
    EXPECT_EQ(loaded.GetText(), sms->GetText());
    EXPECT_EQ(loaded.GetSender().GetNumber(), u"+302105551234"_qs);
    EXPECT_EQ(loaded.GetMessageType(), int(phone::kMessageReceived));
    EXPECT_EQ(loaded.GetDateReceived(), sms->GetDateReceived());
}

// The limit of 16 bytes plays the full disk. The first save is made without it, so that there is
// an old file to keep, and its bytes are compared with those found after both failed writes.
TEST(Vmg, AMessageThatTheDiskCannotHoldIsNotSavedAndTheOldFileStays)
{
    const QString path = support::scratchPath(u"kept.vmg"_qs);
    ASSERT_EQ(received(u"+302105551234"_qs, u"first"_qs)->SaveToFile(path), 0);
    const QByteArray before = support::readFile(path);
    const auto longer = received(u"+302105551234"_qs, QString(200, u'x'));
    {
        // Scoped to this block, so that the limit does not reach writes made later; 200 characters
        // are far more than it lets through.
        const support::FileSizeLimit full(16);
        EXPECT_NE(longer->SaveToFile(path), 0);
        // The two functions report in opposite ways: the message gives 0 for success, the helper
        // gives true.
        EXPECT_FALSE(CUtils::SaveToFile(QByteArray(200, 'y'), path));
    }
    EXPECT_EQ(support::readFile(path), before);
}

// The first half refuses a name that does not end in .vmg and must leave no file behind. The
// second half refuses files that are missing, malformed or empty.
TEST(Vmg, RefusesWhatIsNoMessage)
{
    const auto sms = received(u"+1"_qs, u"x"_qs);
    EXPECT_NE(sms->SaveToFile(support::scratchPath(u"note.txt"_qs)), 0);
    EXPECT_FALSE(QFile::exists(support::scratchPath(u"note.txt"_qs)));

    CMessageSMS loaded;
    // Set beforehand to show that a failed load still resets the message: the status goes from 5
    // to 0.
    loaded.SetStatus(5);
    EXPECT_EQ(loaded.LoadFromFile(support::scratchPath(u"note.txt"_qs)), -1);
    EXPECT_EQ(loaded.GetStatus(), 0u);
    EXPECT_NE(loaded.LoadFromFile(support::writeFile(u"junk.vmg"_qs, "BEGIN:NOTHING\r\n%%%")), 0);
    EXPECT_EQ(loaded.LoadFromFile(support::writeFile(u"empty.vmg"_qs, {})), -1);
}

TEST(Csv, WritesTheRecordOfTheFormat)
{
    CCSVUtils::SetSeparator(u',');
    const auto sms = received(u"+123"_qs, u"Hi, \"you\""_qs);
    const QString path = writeCsv({sms.get()});
    // Pins the bytes of a record with eight fields: the first two stand bare, the others are
    // quoted, a quote inside the text is doubled, and no line end follows the last record.
    EXPECT_EQ(support::readFile(path),
              "sms,deliver,\"+123\",\"\",\"\",\"2011.05.01 08:05\",\"\",\"Hi, \"\"you\"\"\"");

    QList<AMessage*> messages;
    int row = 0;
    ASSERT_EQ(CCSVUtils::CreateMessagesFromCSVFile(path, messages, row), 0);
    ASSERT_EQ(messages.size(), 1);
    std::unique_ptr<AMessage> back(messages.first());
    EXPECT_EQ(back->GetSender().GetNumber(), u"+123"_qs);
    EXPECT_EQ(back->GetDateReceived(), at(2011, 5, 1, 8, 5));
    EXPECT_EQ(back->GetMessageType(), int(phone::kMessageReceived));
    // The cast relies on the first field, sms, having made a CMessageSMS.
    EXPECT_EQ(static_cast<CMessageSMS*>(back.get())->GetText(), u"Hi, \"you\""_qs);
}

// Python's csv module serves as an independent reader of the same file, so that an error shared by
// the writer and the reader here would still show.
TEST(Csv, RoundTripsEveryKindAndPythonAgrees)
{
    for (const QChar separator : {QChar(u','), QChar(u';')}) {
        CCSVUtils::SetSeparator(separator);
        // The text holds both separators and line breaks, so whichever separator the loop has set,
        // the quoting has to protect it.
        const auto sms = received(u"+358 40 1234"_qs, u"two\nlines; and,\n\n separators"_qs);
        sms->AddRecipient(AMessage::ListCc, u"+1"_qs);
        sms->AddRecipient(AMessage::ListCc, u"+2"_qs);
        CMessageMMS mms;
        mms.SetContentLoaded(true);
        mms.SetSubject(u"Say \"cheese\""_qs);
        mms.AddRecipient(AMessage::ListTo, u"+44"_qs);
        for (const QString& text : {u"first, slide"_qs, u"second\n\nafter an empty line"_qs}) {
            auto* slide = new CMessageSlide;
            // The index -1 appends, which keeps the slides in the order of the loop.
            mms.InsertSlide(slide, -1);
            mms.SetSlideText(slide, text);
        }
        mms.PrepareForSaving();
        CMessageSBC card;
        card.SetSender(u"+9"_qs);

        const QString path = writeCsv({sms.get(), &mms, &card});
        const auto python =
            support::runPython(u"import csv, sys\n"
                               "rows = list(csv.reader(open(sys.argv[1], newline='', "
                               "encoding='utf-8'), delimiter=sys.argv[2]))\n"
                               "print(repr(rows))\n"_qs,
                               {path, QString(separator)});
        ASSERT_EQ(python.exitCode, 0) << python.errors.constData();
        const QString format = u"yyyy.MM.dd HH:mm"_qs;
        // %1 is the separator, which also joins the two Cc numbers inside their field: +1;+2 with
        // a semicolon. A multimedia record differs from a text record: its date is the fifth
        // field, its subject the sixth, and each slide's text has a field of its own after that.
        const QString expected =
            u"[['sms', 'deliver', '+358 40 1234', '', '+1%1+2', '2011.05.01 08:05', '', "
            "'two\\nlines; and,\\n\\n separators'], "
            "['mms', '', '+44', '', '%2', 'Say \"cheese\"', 'first, slide', "
            "'second\\n\\nafter an empty line'], "
            "['sbc', 'submit', '+9', '', '', '%3', '', '']]"_qs.arg(
                QString(separator), mms.GetDateReceived().toString(format),
                card.GetDateReceived().toString(format));
        EXPECT_EQ(python.output.trimmed().toStdString(), expected.toStdString());

        QList<AMessage*> messages;
        int row = 0;
        ASSERT_EQ(CCSVUtils::CreateMessagesFromCSVFile(path, messages, row), 0) << row;
        ASSERT_EQ(messages.size(), 3);
        // Owned at once, so that a failing ASSERT further down does not leak them.
        std::unique_ptr<AMessage> first(messages[0]), second(messages[1]), third(messages[2]);
        EXPECT_EQ(first->GetRecipients(AMessage::ListCc).size(), 2);
        EXPECT_EQ(static_cast<CMessageSMS*>(first.get())->GetText(),
                  u"two\nlines; and,\n\n separators"_qs);
        auto* readMms = qobject_cast<CMessageMMS*>(second.get());
        ASSERT_TRUE(readMms);
        EXPECT_EQ(readMms->GetSubject(), u"Say \"cheese\""_qs);
        ASSERT_EQ(readMms->GetSlideCount(), 2);
        EXPECT_EQ(readMms->GetSlide(1)->GetText(), u"second\n\nafter an empty line"_qs);
        EXPECT_EQ(third->GetType(), int(AMessage::KindBusinessCard));
        EXPECT_EQ(third->GetSender().GetNumber(), u"+9"_qs);
    }
    CCSVUtils::SetSeparator(u',');
}

TEST(Csv, ReportsTheRowThatFails)
{
    CCSVUtils::SetSeparator(u',');
    struct Case
    {
        QByteArray content;
        int code;
        int row;
    };
    // Rows count from 1, and an empty file reports 0. In the last case row 2 has an unknown kind,
    // yet row 4 is reported for having five fields: the number of fields is checked in the whole
    // file before the first kind is.
    const Case cases[] = {
        {"", tessaly::kErrorEmptyFile, 0},
        {"sms,deliver,\"a\",\"\",\"\",\"\",\"\",\"open", tessaly::kErrorCsvTooFewFields, 1},
        {"sms,\"a\",\"\",\"\",\"\",\"\"\nfax,\"a\",\"\",\"\",\"\",\"\"\nsms,\"a\",\"\",\"\",\"\","
         "\"\"",
         tessaly::kErrorCsvBadKind, 2},
        {"sms,a,b,c,d,e\nfax,a,b,c,d,e\nsms,a,b,c,d,e\nsms,a,b,c,d", tessaly::kErrorCsvTooFewFields,
         4},
    };
    for (const Case& each : cases) {
        QList<AMessage*> messages;
        int row = 0;
        const QString path = support::writeFile(u"bad.csv"_qs, each.content);
        EXPECT_EQ(CCSVUtils::CreateMessagesFromCSVFile(path, messages, row), each.code)
            << each.content.constData();
        EXPECT_EQ(row, each.row) << each.content.constData();
        // Sound rows before the failing one are not handed out either.
        EXPECT_TRUE(messages.isEmpty());
    }
    QList<AMessage*> none;
    int row = 0;
    EXPECT_EQ(
        CCSVUtils::CreateMessagesFromCSVFile(support::scratchPath(u"missing.csv"_qs), none, row),
        ErrorCodeFromFileError(QFile::OpenError));
    // A device that was never opened is refused with its own code.
    QBuffer closed;
    EXPECT_EQ(CCSVUtils::ReadFileContent(&closed, none, row), tessaly::kErrorFileNotOpened);

    // Six fields make a message without text.
    const QString six = support::writeFile(u"six.csv"_qs, "sms,deliver,\"+1\",\"\",\"\",\"\"");
    ASSERT_EQ(CCSVUtils::CreateMessagesFromCSVFile(six, none, row), 0);
    ASSERT_EQ(none.size(), 1);
    EXPECT_TRUE(static_cast<CMessageSMS*>(none.first())->GetText().isEmpty());
    qDeleteAll(none);
}

// The media engine's code 8 still maps, to 62, while 9 gives -1. Codes without a text of their own
// share the general one, and text 17 keeps a %1 to be filled in.
TEST(Errors, MapAndTellTheirTexts)
{
    EXPECT_EQ(ErrorCodeFromFileError(QFile::NoError), 0);
    EXPECT_EQ(ErrorCodeFromFileError(QFile::ReadError), 2);
    EXPECT_EQ(ErrorCodeFromFileError(QFile::CopyError), 15);
    EXPECT_EQ(ErrorCodeFromMediaEngineError(8), 62);
    EXPECT_EQ(ErrorCodeFromMediaEngineError(9), -1);
    EXPECT_EQ(ErrorCodeFromImageReaderError(QImageReader::InvalidDataError), 24);
    for (const int code : {0, 1, 19, 26, 31, 47, 53, 63})
        EXPECT_EQ(GetErrorMessageText(code), u"An unknown error occurred."_qs);
    EXPECT_EQ(GetErrorMessageText(28), GetErrorMessageText(30));
    EXPECT_TRUE(GetErrorMessageText(17).contains(u"%1"_qs));
}

TEST(Utils, NamesFilesAndSizes)
{
    EXPECT_EQ(CUtils::GetSizeText(0), u"0 kB"_qs);
    EXPECT_EQ(CUtils::GetSizeText(1024), u"1 kB"_qs);
    // Sizes are rounded up to whole units of 1024 bytes, so one byte more than 1 kB already shows
    // as 2 kB.
    EXPECT_EQ(CUtils::GetSizeText(1025), u"2 kB"_qs);

    const QString first = CUtils::GetUniqueFileName(support::scratchPath(u"a:b?.txt"_qs));
    EXPECT_TRUE(first.endsWith(u"/a_b_.txt"_qs));
    // Nothing is written between the two calls, yet the second gets (1): asking for a name is
    // enough to take it.
    EXPECT_TRUE(CUtils::GetUniqueFileName(support::scratchPath(u"a:b?.txt"_qs))
                    .endsWith(u"/a_b_(1).txt"_qs));
    CUtils::GetUniqueFileName(support::scratchPath(u"name"_qs));
    // A name without an extension keeps the dot after its number.
    EXPECT_TRUE(
        CUtils::GetUniqueFileName(support::scratchPath(u"name"_qs)).endsWith(u"/name(1)."_qs));

    const QString folder = CUtils::GetTempFolder();
    EXPECT_TRUE(folder.startsWith(support::root()));
    EXPECT_TRUE(folder.endsWith(u"Kavrel Palisade - Messages"_qs));
    EXPECT_NE(CUtils::GenerateUniqueName({}), CUtils::GenerateUniqueName({}));
}

} // namespace
