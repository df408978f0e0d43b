/*
 * Builds the multimedia messages and pictures that the viewer tests work on. A message is put
 * together in memory from slides, an optional card and loose files, gets its presentation written,
 * and is then saved and read into a fresh object, so tests see only what survives the file.
 * Problems are reported as failures of the calling test, which still gets its message or path
 * back.
 */
#include "messages.h"

#include "support/surroundings.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/attachmentfile_businesscard.h"
#include "tessaly/model/mms/attachmentfile_other.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/messageutils.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>

#include <gtest/gtest.h>

namespace viewertest {

namespace {

/// The type of a message that the phone has received.
constexpr int kRetrieveConfirmation = 0x84;

// A failed ASSERT leaves only this function, so the caller goes on and builds the message without
// the file.
void addFile(CMessageMMS& message, CMessageSlide* slide, const QString& path)
{
    if (path.isEmpty())
        return;
    AAttachmentFile* file =
        CMessageUtils::CreateAttachmentFile(CMessageUtils::GetMediaFileType(path));
    ASSERT_NE(file, nullptr) << path.toStdString();
    QFile source(path);
    file->LoadFromDevice(&source, QFileInfo(path).fileName(),
                         QMimeDatabase().mimeTypeForFile(path).name());
    message.AddAttachmentFile(file);
    // The message holds the file itself; the slide gets an attachment that points to it.
    message.AddItemToSlide(slide, new CAttachment(file));
}

} // namespace

std::unique_ptr<CMessageMMS> receivedMessage(const QList<SlideContent>& slides,
                                             const QByteArray& businessCard,
                                             const QStringList& otherFiles)
{
    CMessageMMS sent;
    sent.SetLayout(2);
    sent.SetSender(QStringLiteral("+358401234567"));
    sent.SetMessageType(kRetrieveConfirmation);
    for (const SlideContent& content : slides) {
        auto* slide = new CMessageSlide;
        // Position -1 appends, so slides keep the order of the list and its index can be used with
        // GetSlide.
        sent.InsertSlide(slide, -1);
        sent.SetSlideDuration(slide, content.durationMs);
        for (const QString& path : {content.image, content.music, content.video})
            addFile(sent, slide, path);
        if (!content.text.isEmpty())
            sent.SetSlideText(slide, content.text);
    }
    if (!businessCard.isEmpty())
        sent.AddAttachmentFile(
            new CAttachmentFile_BusinessCard(businessCard, QStringLiteral("Anna.vcf")));
    for (const QString& path : otherFiles) {
        auto* other = new CAttachmentFile_Other;
        QFile source(path);
        other->LoadFromDevice(&source, QFileInfo(path).fileName(),
                              QMimeDatabase().mimeTypeForFile(path).name());
        sent.AddAttachmentFile(other);
    }
    sent.SetContentLoaded(true);
    // Comes after all slides and files are in place, since the presentation describes them.
    EXPECT_TRUE(sent.WriteSmil());

    // Through a message file, as one that arrives is read.
    const QString file = support::scratchPath(QStringLiteral("received.mms"));
    // Saving and loading both answer 0 on success.
    EXPECT_EQ(sent.SaveToFile(file), 0);
    auto received = std::make_unique<CMessageMMS>();
    EXPECT_EQ(received->LoadFromFile(file), 0);
    return received;
}

QString writePicture(const QString& name, QSize size, Qt::GlobalColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = support::scratchPath(name);
    // The suffix of the name decides the format: photo.jpg is written as JPEG, sunset.png as PNG.
    EXPECT_TRUE(picture.save(path));
    return path;
}

} // namespace viewertest
