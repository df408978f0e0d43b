/*
 * Checks how message files go in and out of the program and how cut messages move between folders.
 * The tests write files with the model's own classes, drive the view by drops, menu commands and
 * named actions, and then compare what the virtual phone holds with what went in. Message boxes
 * block the view, so their answers are queued before the step that raises them and the unused ones
 * discarded after it. The texts of the boxes shown collect in boxTexts, which several tests read
 * to see what was reported.
 */
#include "tessaly/view/viewfixture.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "tessaly/model/csv/csvutils.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "viewapi/constants.h"
#include "viewapi/viewactivate.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTextStream>
#include <QTreeView>

using testing::Contains;
using testing::HasSubstr;

namespace {

// The number the phone gives its Drafts folder; the Inbox is 1 in the tests below.
constexpr int kDraftsId = 5;

const QString kGreek = QStringLiteral("Καλημέρα, τα λέμε αύριο");
// The quotes and commas force a CSV writer to quote the field and double the quotes inside it.
const QString kQuoted = QStringLiteral("He said \"fine, then\", and left");

QString writeTextMessage(const QString& name, const QString& text)
{
    CMessageSMS message;
    message.SetText(text);
    message.AddRecipient(AMessage::ListTo, "+15552000004");
    const QString path = support::scratchPath(name);
    EXPECT_EQ(message.SaveToFile(path), 0);
    return path;
}

QString writeMultimediaMessage(const QString& name)
{
    CMessageMMS message;
    message.SetSubject("Two slides");
    message.AddRecipient(AMessage::ListTo, "+15552000003");
    for (const char* text : {"First slide", "Second slide"}) {
        auto* slide = new CMessageSlide;
        // Each slide is inserted before its text is set, because the message sets the text on a
        // slide it already holds.
        message.InsertSlide(slide, -1);
        message.SetSlideText(slide, text);
    }
    const QString path = support::scratchPath(name);
    EXPECT_EQ(message.SaveToFile(path), 0);
    return path;
}

QString writeCsv(const QString& name, const QStringList& texts)
{
    // The list holds plain pointers and the writer only reads them, so they are deleted here once
    // the file is written.
    QList<AMessage*> messages;
    for (const QString& text : texts) {
        auto* message = new CMessageSMS;
        message->SetText(text);
        message->AddRecipient(AMessage::ListTo, "+15552000002");
        messages.append(message);
    }
    const QString path = support::scratchPath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The stream is declared after the file and is therefore destroyed first, which flushes its
    // buffer while the file is still open.
    QTextStream stream(&file);
    EXPECT_TRUE(CCSVUtils::WriteMessagesToCSV(messages, stream));
    qDeleteAll(messages);
    return path;
}

/// The texts of the phone's messages in a folder; a multimedia message gives its kind.
QStringList textsIn(const QJsonArray& messages, int folder)
{
    QStringList texts;
    for (const QJsonValue& value : messages) {
        const QJsonObject message = value.toObject();
        if (message.value("folder").toInt() == folder)
            texts.append(message.value("kind").toString() == "mms"
                             ? QStringLiteral("mms")
                             : message.value("text").toString());
    }
    return texts;
}

} // namespace

class MessageFiles : public TessalyView
{
protected:
    // Queues the same answer several times. The count may exceed the number of boxes that appear,
    // provided the caller drops the remainder.
    void answerBoxes(int count)
    {
        for (int box = 0; box < count; ++box)
            answerNextBox(CCommonMessageBox::Ok);
    }
};

TEST_F(MessageFiles, ImportsTextMultimediaAndCsvFilesTogetherAndExportsThemAgain)
{
    start();
    const QStringList files{writeCsv("two.csv", {kQuoted, "Plain, with a comma"}),
                            writeTextMessage("greek.vmg", kGreek),
                            writeMultimediaMessage("slides.mms")};
    answerBoxes(3);
    dropFilesOnFolder("Drafts", files);
    // The CSV file brings two messages and the other two files one each, which makes four.
    ASSERT_TRUE(support::waitUntil([&] { return textsIn(phoneMessages(), kDraftsId).size() == 4; }))
        << qPrintable(boxTexts.join('\n'));
    const QStringList drafts = textsIn(phoneMessages(), kDraftsId);
    EXPECT_THAT(drafts, Contains(kGreek));
    EXPECT_THAT(drafts, Contains(kQuoted));
    EXPECT_THAT(drafts, Contains(QStringLiteral("mms")));
    support::dropWaitingAnswers();

    settle();
    selectFolder("Drafts");
    ASSERT_TRUE(support::waitUntil([&] { return rows()->model()->rowCount() > 0; }));
    selectMessages("");
    const QString exported = support::scratchPath("exported.csv");
    answerFileDialog(exported);
    answerNextBox(CCommonMessageBox::Ok);
    trigger({"File", "Export..."});
    // Both conditions matter: the file can exist before the closing box has reported the number
    // exported.
    ASSERT_TRUE(support::waitUntil([&] { return !boxTexts.isEmpty() && QFile::exists(exported); }));
    EXPECT_THAT(boxTexts.last().toStdString(), HasSubstr("4 messages exported."));

    // An independent reader finds the same texts, quotes and line break included.
    const support::Finished read = support::runPython(
        "import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8', newline='')))\n"
        "print('\\x1e'.join(field for row in rows for field in row))",
        {exported});
    ASSERT_EQ(read.exitCode, 0) << read.errors.constData();
    // The script joins the fields with the separator character 0x1e, which does not occur in the
    // texts. Commas, quotes and line breaks inside a field therefore cannot split it here.
    const QStringList fields = QString::fromUtf8(read.output).trimmed().split(QChar(0x1e));
    EXPECT_THAT(fields, Contains(kQuoted));
    EXPECT_THAT(fields, Contains(kGreek));
}

TEST_F(MessageFiles, ReportsMissingForeignAndCorruptFiles)
{
    start();
    const QString missing = support::scratchPath("missing.vmg");
    const QString foreign = support::writeFile("letter.doc", "not a message");
    const QString corrupt = support::writeFile("broken.vmg", "BEGIN:VMSG\r\nthis is not");
    // The count on the phone is taken before the drop, to show at the end that none of the three
    // files added a message.
    const int before = int(phoneMessages().size());

    // Each of the three files gets a box of its own, in the order dropped, and a fourth reports
    // that the import as a whole failed.
    answerBoxes(4);
    dropFilesOnFolder("Drafts", {missing, foreign, corrupt});
    support::dropWaitingAnswers();
    ASSERT_EQ(boxTexts.size(), 4) << qPrintable(boxTexts.join('\n'));
    EXPECT_THAT(boxTexts[0].toStdString(), HasSubstr("does not exist."));
    EXPECT_THAT(boxTexts[1].toStdString(), HasSubstr("is not a message file"));
    EXPECT_THAT(boxTexts[2].toStdString(), HasSubstr("File broken.vmg is corrupted."));
    EXPECT_THAT(boxTexts[3].toStdString(), HasSubstr("Failed to import the message."));
    EXPECT_EQ(phoneMessages().size(), before);
}

TEST_F(MessageFiles, NamesEachMessageFileThatItCannotOpenAndWhatIsWrong)
{
    start();
    QFile whole(writeMultimediaMessage("whole.mms"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The cut cases are made from the bytes of a valid message. Two thirds of it still has a
    // complete header and fails later on, while six bytes fail in the header itself.
    const QByteArray message = whole.readAll();
    struct Case
    {
        const char* name;
        QByteArray content;
        const char* problem;
    };
    const Case cases[] = {
        {"empty.mms", "", "The file is empty."},
        {"letter.mms", "Dear Anna, this is a letter.", "Its header is damaged"},
        {"cut.mms", message.left(message.size() * 2 / 3), "damaged or cut off"},
        {"header.mms", message.left(6), "Its header is damaged"},
        {"broken.vmg", "BEGIN:VMSG\r\nthis is not", "does not hold a text message"},
        {"empty.vmg", "", "The file is empty."},
    };
    // The view is asked for its interface at run time, so a view that lacks it is caught here
    // instead of crashing in the loop.
    auto* opener = qobject_cast<IViewActivate*>(view());
    ASSERT_NE(opener, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts are cleared for each case, because exactly one box per file is expected and
        // earlier ones would spoil the count.
        boxTexts.clear();
        const QString path = support::writeFile(c.name, c.content);
        answerNextBox(CCommonMessageBox::Ok);
        opener->activateView(viewapi::kViewActive, {path}, 1);
        support::dropWaitingAnswers();
        ASSERT_EQ(boxTexts.size(), 1);
        // The box shows the path as the platform writes it, so the expected path is converted the
        // same way.
        EXPECT_THAT(boxTexts[0].toStdString(),
                    HasSubstr(QDir::toNativeSeparators(path).toStdString()));
        EXPECT_THAT(boxTexts[0].toStdString(), HasSubstr(c.problem));
    }
}

TEST_F(MessageFiles, MovesCutMessagesByPastingAndKeepsThemWhenThePhoneIsFull)
{
    start();
    // Asks the phone anew on each call, so it can be used inside a wait.
    auto textsOf = [&](int folder) { return textsIn(phoneMessages(), folder); };
    const int kInboxId = 1;

    // The phone takes no new item: the pasted copies fail, and the originals stay.
    selectMessages("lunch");
    QMetaObject::invokeMethod(view(), "ActivateAction_Cut");
    // The fault is set after the cut, so cutting works normally and only the paste meets a full
    // phone.
    phone.fault({"full"});
    settle();
    selectFolder("Drafts");
    answerBoxes(2);
    QMetaObject::invokeMethod(view(), "ActivateAction_Paste");
    support::dropWaitingAnswers();
    // The original must not be deleted before its copy has arrived; otherwise a full phone would
    // lose the message.
    EXPECT_THAT(textsOf(kInboxId), Contains(QStringLiteral("Are we still on for lunch tomorrow?")));
    EXPECT_TRUE(textsOf(kDraftsId).isEmpty());

    // With room on the phone again the same move has to succeed. The message is selected and cut
    // afresh, because the view now shows Drafts.
    phone.clearFaults();
    settle();
    selectFolder("Inbox");
    ASSERT_TRUE(support::waitUntil([&] { return rows()->model()->rowCount() > 0; }));
    selectMessages("lunch");
    QMetaObject::invokeMethod(view(), "ActivateAction_Cut");
    settle();
    selectFolder("Drafts");
    answerBoxes(1);
    QMetaObject::invokeMethod(view(), "ActivateAction_Paste");
    support::dropWaitingAnswers();
    // The copy and the deletion are separate steps on the phone, so the test waits until both have
    // happened.
    ASSERT_TRUE(support::waitUntil([&] {
        return !textsOf(kInboxId).contains("Are we still on for lunch tomorrow?")
               && textsOf(kDraftsId).contains("Are we still on for lunch tomorrow?");
    }));
}

TEST_F(MessageFiles, DeletesOnlyTheCutMessagesWhoseCopiesWereImported)
{
    start();
    const int kInboxId = 1;
    const QStringList cut{"Are we still on for lunch tomorrow?",
                          "Just landed. I'll call you from the taxi."};
    selectMessages("lunch");
    selectMessagesToo("Just landed");
    QMetaObject::invokeMethod(view(), "ActivateAction_Cut");

    // The phone refuses the second item of the commit: one copy arrives, one does not.
    phone.failItem(std::int32_t(0x80300001), 2);
    settle();
    selectFolder("Drafts");
    answerBoxes(3);
    QMetaObject::invokeMethod(view(), "ActivateAction_Paste");
    support::dropWaitingAnswers();
    ASSERT_TRUE(support::waitUntil([&] { return textsIn(phoneMessages(), kDraftsId).size() == 1; }))
        << qPrintable(boxTexts.join('\n'));

    // Which of the two copies arrives is not fixed. The test takes the one found in Drafts as
    // moved and the other as kept: if the lunch message arrived, the taxi message has to remain in
    // the Inbox.
    const QString moved = textsIn(phoneMessages(), kDraftsId).first();
    ASSERT_THAT(cut, Contains(moved));
    const QString kept = moved == cut[0] ? cut[1] : cut[0];
    // Deleting both originals would lose the message that was refused, and deleting neither would
    // leave the other one twice.
    ASSERT_TRUE(support::waitUntil([&] {
        const QStringList inbox = textsIn(phoneMessages(), kInboxId);
        return !inbox.contains(moved) && inbox.contains(kept);
    }));
}

TEST_F(MessageFiles, ExportingSeveralUnderAnotherSuffixReportsTheOneWritten)
{
    start();
    selectMessages("lunch");
    selectMessagesToo("Just landed");
    // A file with this suffix takes one message although two are selected, so the box has to
    // report one and not the number selected.
    const QString exported = support::scratchPath("two.vmg");
    answerFileDialog(exported);
    answerNextBox(CCommonMessageBox::Ok);
    trigger({"File", "Export..."});
    ASSERT_TRUE(support::waitUntil([&] { return !boxTexts.isEmpty(); }));
    EXPECT_THAT(boxTexts.last().toStdString(), HasSubstr("1 message exported."));

    CMessageSMS written;
    ASSERT_EQ(written.LoadFromFile(exported), 0);
    // Either of the two may be the one written, so the test accepts both texts.
    EXPECT_THAT(QStringList({"Are we still on for lunch tomorrow?",
                             "Just landed. I'll call you from the taxi."}),
                Contains(written.GetText()));
}

TEST_F(MessageFiles, PastesCutMessagesThatAReloadHasReplacedAndKeepsTheirOriginals)
{
    start();
    const int kInboxId = 1;
    const QString lunch = "Are we still on for lunch tomorrow?";
    selectMessages("lunch");
    QMetaObject::invokeMethod(view(), "ActivateAction_Cut");

    // A reload reads every message anew; the objects that were cut are gone.
    QMetaObject::invokeMethod(view(), "ActivateAction_Refresh");
    settle();
    selectFolder("Drafts");
    answerBoxes(1);
    QMetaObject::invokeMethod(view(), "ActivateAction_Paste");
    support::dropWaitingAnswers();
    ASSERT_TRUE(support::waitUntil([&] {
        return textsIn(phoneMessages(), kDraftsId).contains(lunch);
    })) << qPrintable(boxTexts.join('\n'));
    // The view is given time to finish before the Inbox is checked, so that a late deletion of the
    // original would still be noticed.
    settle();
    // After a reload the paste acts as a copy: the message is in Drafts, and its original stays in
    // the Inbox.
    EXPECT_TRUE(textsIn(phoneMessages(), kInboxId).contains(lunch));
}
