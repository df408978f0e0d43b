#include "tessaly/view/viewfixture.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/surroundings.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QTreeView>

namespace {

QByteArray pngPicture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// A message whose one attachment is a picture.
QString writeMessageWithPicture(const QByteArray& picture)
{
    CMessageMMS message;
    message.SetSubject("Holiday picture");
    message.AddRecipient(AMessage::ListTo, "+15552000003");
    auto* slide = new CMessageSlide;
    message.InsertSlide(slide, -1);
    auto* file = new CAttachmentFile_Image;
    file->SetData(picture);
    file->SetFilePath("beach.png");
    file->SetMimeType("image/png");
    message.AddAttachmentFile(file);
    message.AddItemToSlide(slide, new CAttachment(file));
    const QString path = support::scratchPath("picture.mms");
    EXPECT_EQ(message.SaveToFile(path), 0);
    return path;
}

} // namespace

TEST_F(TessalyView, SavesAnAttachmentAsItWasSent)
{
    start();
    const QByteArray picture = pngPicture();
    answerNextBox(CCommonMessageBox::Ok);
    dropFilesOnFolder("Drafts", {writeMessageWithPicture(picture)});
    support::dropWaitingAnswers();
    settle();
    selectFolder("Drafts");
    ASSERT_TRUE(support::waitUntil([&] { return rows()->model()->rowCount() > 0; }));
    selectMessages("Holiday");

    const QString saved = support::scratchPath("saved.png");
    answerFileDialog(saved);
    trigger({"Tools", "Save Attachments..."});
    ASSERT_TRUE(support::waitUntil([&] { return QFileInfo::exists(saved); }));
    EXPECT_EQ(support::readFile(saved), picture);
}
