/*
 * Checks that attachments saved from the message view reach the disk byte for byte. Each test
 * writes a multimedia message to a file, imports it into Drafts by dropping it on the folder,
 * selects it and runs the Save Attachments command. One attachment goes through a file dialog,
 * several through a folder dialog, and both dialogs block. Their answers are therefore always
 * queued before the command is triggered.
 */
#include "tessaly/view/viewfixture.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "phone/api/messages.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/surroundings.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/parametermessages.h"
#include "tessaly/model/utils/windowsutils.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QTreeView>

#include <algorithm>

namespace {

// Encodes a small picture of one colour in memory. Different colours give different bytes, so a
// test can tell afterwards which picture ended up in which file.
QByteArray pngPicture(QColor colour = QColor(200, 80, 20))
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// A message with one picture on a slide of its own for each name.
QString writeMessageWithPictures(const QString& subject,
                                 const QList<std::pair<QString, QByteArray>>& pictures)
{
    CMessageMMS message;
    message.SetSubject(subject);
    message.AddRecipient(AMessage::ListTo, "+15552000003");
    for (const auto& [name, picture] : pictures) {
        auto* slide = new CMessageSlide;
        // The index -1 appends, so the slides keep the order of the list.
        message.InsertSlide(slide, -1);
        auto* file = new CAttachmentFile_Image;
        file->SetData(picture);
        file->SetFilePath(name);
        file->SetMimeType("image/png");
        message.AddAttachmentFile(file);
        message.AddItemToSlide(slide, new CAttachment(file));
    }
    // The subject doubles as the file name, so it has to be valid as one.
    const QString path = support::scratchPath(subject + ".mms");
    EXPECT_EQ(message.SaveToFile(path), 0);
    return path;
}

/// The contents of the files in a folder, by name.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    // The map is keyed by file name, which lets tests compare the number of files, their names and
    // their contents independently.
    QMap<QString, QByteArray> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        files.insert(file.fileName(), support::readFile(file.filePath()));
    return files;
}

} // namespace

class Attachments : public TessalyView
{
protected:
    /// Puts the message into Drafts and selects it there.
    void showInDrafts(const QString& file, const QString& subject)
    {
        start();
        // The import ends with a message box, so its answer is queued before the drop. An answer
        // that was not used is discarded afterwards, or it would be given to a later box.
        answerNextBox(CCommonMessageBox::Ok);
        dropFilesOnFolder("Drafts", {file});
        support::dropWaitingAnswers();
        settle();
        selectFolder("Drafts");
        // The rows of the folder are filled in after it is selected, and selecting a message needs
        // them to be there.
        ASSERT_TRUE(support::waitUntil([&] { return rows()->model()->rowCount() > 0; }));
        selectMessages(subject);
    }
};

TEST_F(Attachments, SavesAnAttachmentAsItWasSent)
{
    const QByteArray picture = pngPicture();
    showInDrafts(writeMessageWithPictures("Holiday picture", {{"beach.png", picture}}), "Holiday");

    const QString saved = support::scratchPath("saved.png");
    answerFileDialog(saved);
    trigger({"Tools", "Save Attachments..."});
    // Saving may finish after the command returns, so the test waits for the file before reading
    // it.
    ASSERT_TRUE(support::waitUntil([&] { return QFileInfo::exists(saved); }));
    EXPECT_EQ(support::readFile(saved), picture);
}

TEST_F(Attachments, SavesSeveralIntoAFolderUnderFreshNamesThatStayInIt)
{
    // Two pictures of one name, and one whose name would climb out of the folder.
    const QByteArray first = pngPicture(Qt::red);
    const QByteArray second = pngPicture(Qt::green);
    const QByteArray third = pngPicture(Qt::blue);
    showInDrafts(writeMessageWithPictures(
                     "Three pictures",
                     {{"Image.png", first}, {"Image.png", second}, {"../../escape.png", third}}),
                 "Three pictures");

    // The dialog opens at the folder that a phone starts with.
    const QString folder = CWindowsUtils::GetSpecialFolder("My Documents");
    const QString parent = QFileInfo(folder).path();
    // This file already has the name that two of the pictures want, so the save has to invent new
    // names for both and leave this one alone.
    support::writeFile(folder + "/Image.png", "the user's own");
    acceptFolderDialog();
    trigger({"Tools", "Save Attachments..."});
    // Four files are the user's own and the three saved pictures.
    ASSERT_TRUE(support::waitUntil([&] { return filesIn(folder).size() == 4; }))
        << qPrintable(QStringList(filesIn(folder).keys()).join(", "));

    const QMap<QString, QByteArray> saved = filesIn(folder);
    EXPECT_EQ(saved.value("Image.png"), "the user's own");
    const QList<QByteArray> contents = saved.values();
    // The invented names are not prescribed. Each picture is looked for by content instead, and
    // has to occur exactly once.
    for (const QByteArray& picture : {first, second, third})
        EXPECT_EQ(contents.count(picture), 1);
    // Taken literally, ../../escape.png would land two levels above the folder. Both levels are
    // searched, in case only one step was removed from the name.
    for (const QString& above : {parent, QFileInfo(parent).path()})
        EXPECT_FALSE(filesIn(above).contains("escape.png")) << qPrintable(above);
}

TEST_F(Attachments, SavesThoseOfAMessageThatAReadOfItsFolderReplacesWhileTheFolderIsChosen)
{
    const QByteArray left = pngPicture(Qt::red);
    const QByteArray right = pngPicture(Qt::green);
    showInDrafts(
        writeMessageWithPictures("Two pictures", {{"left.png", left}, {"right.png", right}}),
        "Two pictures");
    QObject* manager = messageManager();
    ASSERT_TRUE(manager);
    // Guarded pointers become null when their object is deleted, which is how the test notices
    // that the message shown has been replaced.
    QList<QPointer<QObject>> multimedia;
    for (QObject* object : manager->findChildren<QObject*>()) {
        if (object->inherits("CMessageMMS"))
            multimedia.append(object);
    }
    ASSERT_FALSE(multimedia.isEmpty());

    // The folder is read again while the user chooses where to save: the message shown, with its
    // attachments, is replaced by a copy and deleted.
    acceptFolderDialog([&] {
        EXPECT_TRUE(QMetaObject::invokeMethod(manager, "RefreshFolders",
                                              Q_ARG(QList<std::uint32_t>, {phone::kFolderDrafts}),
                                              Q_ARG(std::uint32_t, 0)));
        // One deleted message is enough to show that the replacement took place. Without this wait
        // the dialog could close first and the test would pass without covering the case.
        EXPECT_TRUE(support::waitUntil([&] {
            return std::any_of(multimedia.begin(), multimedia.end(),
                               [](const QPointer<QObject>& message) { return !message; });
        }));
    });
    trigger({"Tools", "Save Attachments..."});

    const QString folder = CWindowsUtils::GetSpecialFolder("My Documents");
    ASSERT_TRUE(support::waitUntil([&] { return filesIn(folder).size() == 2; }))
        << qPrintable(QStringList(filesIn(folder).keys()).join(", "));
    // The contents have to match although the attachments the command started with are gone by
    // now.
    EXPECT_EQ(filesIn(folder).value("left.png"), left);
    EXPECT_EQ(filesIn(folder).value("right.png"), right);
}

TEST_F(Attachments, SavesThePartsOfAPhoneThatNamesParametersByText)
{
    const QByteArray picture = pngPicture(QColor(10, 20, 30));
    // The hand-built message needs a picture of fewer than 128 bytes. The test stops here if the
    // encoder ever produces a larger one, before it can fail in a misleading way.
    ASSERT_LT(picture.size(), 128);
    showInDrafts(support::writeFile("named.mms", tessalytest::messageWithParameters(true, picture)),
                 "Pictures");

    const QString folder = CWindowsUtils::GetSpecialFolder("My Documents");
    acceptFolderDialog();
    trigger({"Tools", "Save Attachments..."});
    ASSERT_TRUE(support::waitUntil([&] { return filesIn(folder).size() == 2; }))
        << qPrintable(QStringList(filesIn(folder).keys()).join(", "));
    // Both files have to appear under the names given in the message, the picture unchanged and
    // the text readable as UTF-8.
    EXPECT_EQ(filesIn(folder).value("photo.png"), picture);
    EXPECT_EQ(QString::fromUtf8(filesIn(folder).value("t.txt")), u"h\u00E9t"_qs);
}
