/*
 * Exercises the message utilities and the model classes around them without the main view. Most
 * tests build messages in memory, alone or in the folders of a small model, call one utility and
 * then check both its result and what it left in the message or manager. The slide tests pass data
 * through the clipboard, so copying has to come before pasting. The last tests drive the open
 * dialog against a virtual phone, and there the dialog's handler has to be registered before the
 * call that blocks in the dialog.
 */
#include "tessaly/model/utils/utils.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "support/files.h"
#include "support/media.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/surroundings.h"
#include "support/wait.h"
#include "tessaly/model/features/featureobjectcontainer_editbusinesscard.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/attachmentfile_text.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/phone/harvaneapinotifications.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/messageutils.h"
#include "viewapi/featureobject.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A manager without a phone: it holds folders and drafts, and loads nothing.
struct Model
{
    // The context is declared before the manager because the manager receives its address. Members
    // are destroyed in reverse order, so the context outlives the manager.
    CContext context;
    CMessageManager manager{&context, nullptr};
    CMessageFolder* inbox = new CMessageFolder(1, {});
    CMessageFolder* sent = new CMessageFolder(3, {});

    Model()
    {
        manager.InsertFolder(inbox);
        manager.InsertFolder(sent);
    }

    AMessage* add(CMessageFolder* folder, const QString& from, const QString& uid)
    {
        auto* sms = new CMessageSMS;
        sms->SetSender(from);
        sms->AddRecipient(AMessage::ListTo, u"+2"_qs);
        sms->SetUid(uid.toLatin1());
        sms->SetFolderType(folder->GetId());
        // The fixed date makes the names of written files predictable, such as
        // Message_2011-04-18.vmg.
        sms->SetDateReceived(QDateTime(QDate(2011, 4, 18), QTime(9, 0)));
        folder->AddMessage(sms);
        return sms;
    }
};

TEST(MessageUtils, RepliesOnlyToWhatWasReceived)
{
    Model model;
    AMessage* received = model.add(model.inbox, u"+1"_qs, u"a"_qs);
    AMessage* sentOne = model.add(model.sent, {}, u"b"_qs);
    CMessageSMS* reply = CMessageUtils::CreateReply(received);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->IsUnsavedDraft());
    ASSERT_EQ(reply->GetRecipients(AMessage::ListTo).size(), 1);
    EXPECT_EQ(reply->GetRecipients(AMessage::ListTo).first().GetNumber(), u"+1"_qs);
    // Replying to a sent message still creates a draft, but one without recipients.
    EXPECT_TRUE(CMessageUtils::CreateReply(sentOne)->GetRecipients(AMessage::ListBoth).isEmpty());

    AMessage* forward = CMessageUtils::CreateForward(received);
    EXPECT_TRUE(forward->GetRecipients(AMessage::ListBoth).isEmpty());
    EXPECT_EQ(forward->GetFolderType(), 2u);
    EXPECT_TRUE(forward->GetUid().isEmpty());
    EXPECT_NE(forward->GetUuid(), received->GetUuid());
    // The three drafts are the reply to the received message, the empty reply to the sent one and
    // the forward. Each of them registers with the manager as soon as it is created, before
    // anything is saved.
    EXPECT_EQ(model.manager.GetUnsavedMessages().size(), 3);
    EXPECT_EQ(CMessageUtils::CreateReply(nullptr), nullptr);
}

TEST(MessageUtils, WritesAMessageOnceIntoTheTemporaryFolder)
{
    Model model;
    AMessage* message = model.add(model.inbox, {}, u"a"_qs);
    // With neither a sender nor recipients, the file name consists of the word Message and the
    // date received. Both messages here are stripped this way so that their names collide.
    message->ClearRecipients(AMessage::ListBoth);
    QString path;
    ASSERT_TRUE(CMessageUtils::CreateTempMessageFileToPC(message, path));
    EXPECT_EQ(QFileInfo(path).fileName(), u"Message_2011-04-18.vmg"_qs);
    EXPECT_GT(QFileInfo(path).size(), 0);
    QString again;
    ASSERT_TRUE(CMessageUtils::CreateTempMessageFileToPC(message, again));
    // A second request for the same message returns the file already written. A different message
    // with the same date gets the suffix (1) instead of overwriting it.
    EXPECT_EQ(again, path);

    AMessage* other = model.add(model.inbox, {}, u"b"_qs);
    other->ClearRecipients(AMessage::ListBoth);
    ASSERT_TRUE(CMessageUtils::CreateTempMessageFileToPC(other, again));
    EXPECT_EQ(QFileInfo(again).fileName(), u"Message_2011-04-18(1).vmg"_qs);

    // The file goes with its message.
    delete model.inbox->TakeMessageAt(0);
    // Index 0 is the first message added, the one written to path. The file may disappear a little
    // after its message, so the check waits.
    EXPECT_TRUE(support::waitUntil([&] { return !QFileInfo::exists(path); }));
}

TEST(MessageUtils, ValidatesRecipientsAndKindsOfFiles)
{
    // The flag says whether an e-mail address is acceptable. It widens the check but does not
    // switch it off: "call me" and an empty address fail even when it is set.
    const auto valid = [](const QString& address, bool email) {
        const CContactInfo recipient(address, nullptr);
        return CMessageUtils::IsValidRecipient(&recipient, email);
    };
    EXPECT_TRUE(valid(u"+358 40-123*#p"_qs, false));
    EXPECT_FALSE(valid(u"ann@example.org"_qs, false));
    EXPECT_TRUE(valid(u"ann@example.org"_qs, true));
    EXPECT_FALSE(valid(u"call me"_qs, true));
    EXPECT_FALSE(valid({}, true));

    // The kinds are 0 for a picture, 1 for a sound, 2 for a film and -1 for anything else. The
    // suffix is compared without regard to case, and these names are classified although no such
    // files are created.
    EXPECT_EQ(CMessageUtils::GetMediaFileType(u"photo.JPG"_qs), 0);
    EXPECT_EQ(CMessageUtils::GetMediaFileType(u"song.midi"_qs), 1);
    EXPECT_EQ(CMessageUtils::GetMediaFileType(u"notes.doc"_qs), -1);
    // The suffix 3gp does not settle the kind, so the content decides: junk gives -1, a clip with
    // a video track 2, and a file with sound alone 1.
    EXPECT_EQ(CMessageUtils::GetMediaFileType(support::writeFile(u"x.3gp"_qs, "junk")), -1);
    const QStringList mpeg4 = {u"-c:v"_qs, u"mpeg4"_qs, u"-c:a"_qs, u"aac"_qs};
    EXPECT_EQ(
        CMessageUtils::GetMediaFileType(support::makeClip(u"film.3gp"_qs, {.options = mpeg4})), 2);
    EXPECT_EQ(CMessageUtils::GetMediaFileType(
                  support::makeTone(u"tune.3gp"_qs, 1, {u"-c:a"_qs, u"aac"_qs})),
              1);
    EXPECT_EQ(CMessageUtils::GetExportFileFilter(0, 1),
              u"Multimedia Message (*.mms); Comma Separated Values (*.csv)"_qs);
    EXPECT_EQ(CMessageUtils::GetExportFileFilter(2, 2), u"Comma Separated Values (*.csv)"_qs);
}

TEST(MessageUtils, CarriesASlideThroughTheClipboard)
{
    CMessageMMS message;
    message.SetContentLoaded(true);
    auto* slide = new CMessageSlide;
    message.InsertSlide(slide, -1);
    auto* picture = new CAttachmentFile_Image;
    picture->SetFilePath(u"p.png"_qs);
    picture->SetData(QByteArray(1000, 'p'));
    // The file is added to the message first and only then placed on the slide through an
    // attachment that refers to it.
    message.AddAttachmentFile(picture);
    message.AddItemToSlide(slide, new CAttachment(picture));
    message.SetSlideText(slide, u"Näin"_qs);
    slide->GetItem(CMessageSlide::SlotText)->SetTitle(u"Otsikko"_qs);

    CMessageUtils::CopySlideToClipboard(&message, slide);
    // Position 5 lies past the end of a message with one slide, so the pasted slide lands at index
    // 1. The last argument is the size limit. A limit of 10 does not stop this paste, although the
    // picture alone has 1000 bytes, because the argument before it is 1; the limit test below
    // passes 2.
    CMessageSlide* pasted = CMessageUtils::PasteSlideFromClipboard(nullptr, &message, 5, 1, 10);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(message.IndexOfSlide(pasted), 1);
    // A picture pasted into the message it came from is shared; a text never is.
    EXPECT_EQ(pasted->GetImage(), picture);
    // One file now serves two attachments, the original slide's and the pasted one's.
    EXPECT_EQ(picture->GetUseCount(), 2);
    EXPECT_NE(pasted->GetTextFile(), slide->GetTextFile());
    EXPECT_EQ(pasted->GetText(), u"Näin"_qs);
    EXPECT_EQ(pasted->GetItem(CMessageSlide::SlotText)->GetTitle(), u"Otsikko"_qs);

    // A record cut short still pastes what it holds.
    const QByteArray record = CMessageUtils::SlideToBytes(slide);
    // Eight bytes are enough to announce the picture but not to carry its data or reach the text.
    // The result is therefore a slide with an empty picture and no text, not a null pointer.
    CMessageSlide* partial =
        CMessageUtils::SlideFromBytes(nullptr, &message, record.left(8), -1, 1, 0);
    ASSERT_TRUE(partial);
    ASSERT_TRUE(partial->HasImage());
    EXPECT_TRUE(partial->GetImage()->GetData().isEmpty());
    EXPECT_FALSE(partial->HasText());
}

/// A message of one slide with a picture and a titled text, copied to the clipboard.
std::unique_ptr<CMessageMMS> copiedSlideMessage(const QString& title)
{
    auto message = std::make_unique<CMessageMMS>();
    message->SetContentLoaded(true);
    auto* slide = new CMessageSlide;
    message->InsertSlide(slide, -1);
    auto* picture = new CAttachmentFile_Image;
    picture->SetFilePath(u"p.png"_qs);
    picture->SetData(QByteArray(1000, 'p'));
    message->AddAttachmentFile(picture);
    message->AddItemToSlide(slide, new CAttachment(picture));
    message->SetSlideText(slide, u"Hello"_qs);
    slide->GetItem(CMessageSlide::SlotText)->SetTitle(title);
    CMessageUtils::CopySlideToClipboard(message.get(), slide);
    return message;
}

TEST(MessageUtils, PastesASlideOnlyWhileTheMessageStaysBelowTheLimit)
{
    // A long title makes the presentation grow by more than the pasted files.
    const QString title(600, u't');
    // The first paste runs without a limit, on a separate message, to learn the final size with
    // the presentation included. The second half of the test uses that size as its boundary.
    const int sizeAfter = [&] {
        auto measured = copiedSlideMessage(title);
        EXPECT_TRUE(CMessageUtils::PasteSlideFromClipboard(nullptr, measured.get(), -1, 1, 0));
        return measured->GetSize();
    }();

    // The refusal shows a modal box that would block the paste, so the handler that closes it has
    // to be registered beforehand.
    support::whenModal([](QDialog& box) { box.accept(); });
    auto message = copiedSlideMessage(title);
    const QByteArray smil = message->GetSmilData();
    // The limit is exclusive: a message that would end up exactly at sizeAfter is refused, and one
    // more byte of allowance lets the same paste through.
    EXPECT_EQ(CMessageUtils::PasteSlideFromClipboard(nullptr, message.get(), -1, 2, sizeAfter),
              nullptr);
    // A refused paste leaves no trace: there is still one slide, the two files are its picture and
    // its text, and the presentation is identical byte for byte.
    EXPECT_EQ(message->GetSlideCount(), 1);
    EXPECT_EQ(message->GetAllAttachments().size(), 2);
    EXPECT_EQ(message->GetSmilData(), smil);

    CMessageSlide* pasted =
        CMessageUtils::PasteSlideFromClipboard(nullptr, message.get(), -1, 2, sizeAfter + 1);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(message->GetSize(), sizeAfter);
    EXPECT_EQ(pasted->GetItem(CMessageSlide::SlotText)->GetTitle(), title);
}

TEST(MessageUtils, ChangesTheKindOfAMessage)
{
    CMessageSMS sms;
    sms.SetText(u"Ciao"_qs);
    sms.AddRecipient(AMessage::ListTo, u"+39"_qs);
    std::unique_ptr<CMessageMMS> mms(CMessageUtils::ConvertSMSToMMS(&sms));
    ASSERT_EQ(mms->GetSlideCount(), 1);
    EXPECT_EQ(mms->GetSlide(0)->GetText(), u"Ciao"_qs);
    // The converted message keeps the uuid, so it still counts as the same message in another
    // form, unlike a forward or a fresh clone.
    EXPECT_EQ(mms->GetUuid(), sms.GetUuid());
    EXPECT_EQ(mms->GetRecipients(AMessage::ListTo).size(), 1);
    std::unique_ptr<CMessageSMS> back(CMessageUtils::ConvertMMSToSMS(mms.get()));
    EXPECT_EQ(back->GetText(), u"Ciao"_qs);

    CMessageSBC card;
    card.SetVCardData("BEGIN:VCARD\r\nEND:VCARD\r\n");
    std::unique_ptr<CMessageMMS> carried(CMessageUtils::ConvertBusinessCardToMMS(&card));
    const auto cards = carried->GetAttachments(AAttachmentFile::KindBusinessCard);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.first()->GetFilePath(), u"BusinessCard.vcf"_qs);
    EXPECT_EQ(cards.first()->GetData(), card.GetVCardData());
    // The card travels as a file of the message and is not placed on the slide. The slide exists
    // all the same, but holds no media.
    EXPECT_FALSE(carried->GetSlide(0)->HasMedia());
}

TEST(Attachments, PreviewLargePicturesAndDrawings)
{
    CAttachmentFile_Image wide;
    QImage image(1000, 400, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    wide.SetData(png);
    // The preview is scaled down with its proportions kept: 1000 by 400 is halved to 500 by 200.
    EXPECT_EQ(wide.GetPreviewPixmap().size(), QSize(500, 200));

    CAttachmentFile_Image drawing;
    drawing.SetData("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                    "<rect width=\"20\" height=\"20\" fill=\"red\"/></svg>");
    const QImage drawn = drawing.GetPreviewPixmap().toImage();
    ASSERT_EQ(drawn.size(), QSize(40, 20));
    // The red rectangle covers only the left 20 of the 40 columns. The pixel at x = 30 must
    // therefore stay transparent, which shows that the drawing is not painted on an opaque
    // background.
    EXPECT_EQ(qAlpha(drawn.pixel(30, 10)), 0);
    EXPECT_EQ(qRed(drawn.pixel(10, 10)), 255);

    QPixmap* pixmap = nullptr;
    CAttachmentFile_Image text;
    text.SetData("just words");
    // Data that is no picture gives -1 and leaves the caller's pointer untouched.
    EXPECT_EQ(text.GetPixmap(pixmap), -1);
    EXPECT_EQ(pixmap, nullptr);
}

// Stands in for a feature that a view lends to others. The test sets the answer in advance, and
// each call hands it back unchanged. The class has signals and is defined in a source file, so the
// moc output has to be included at the end of this file.
class Feature : public QObject, public IFeatureObject
{
    Q_OBJECT

public:
    // A list whose first entry says whether the user accepted the edit, followed by the new card
    // data if so.
    QVariant answer;
    int calls = 0;

    bool invokeFeature(const QVariant&, QVariant& result) override
    {
        ++calls;
        result = answer;
        return true;
    }
    QObject* getFeatureObject() override { return this; }
    QString getFeatureDescription() override { return {}; }
    QString getExtendedDescription() override { return {}; }
    QString getWhatsThisDescription() override { return {}; }
    QIcon getFeatureIcon() override { return {}; }
    // The id has to match the container's, because the container reacts only to signals that carry
    // its own id.
    QUuid getFeatureId() override { return CFeatureObjectContainer_EditBusinessCard::kFeatureId; }
    QList<QMetaType> getParameterTypes() override { return {}; }
    void releaseFeature() override {}

signals:
    void featureClosing(QUuid feature);
    void featureEnabled(QUuid feature, bool enabled);
};

TEST(Features, FollowTheLendingView)
{
    CContext context;
    auto feature = std::make_unique<Feature>();
    auto* container = new CFeatureObjectContainer_EditBusinessCard(feature.get(), nullptr);
    context.SetEditBusinessCardFeature(container);
    QByteArray edited = "old";

    feature->answer = QVariantList{false};
    EXPECT_FALSE(container->EditBusinessCard(nullptr, "card", edited));
    feature->answer = QVariantList{true, QByteArray("new")};
    EXPECT_TRUE(container->EditBusinessCard(nullptr, "card", edited));
    EXPECT_EQ(edited, "new");

    // Of the two signals that follow, the one with a random id is ignored, so only one change is
    // reported.
    QSignalSpy enabled(container, qOverload<>(&AFeatureObjectContainer::EnabledStateChanged));
    emit feature->featureEnabled(QUuid::createUuid(), false);
    emit feature->featureEnabled(container->GetFeatureId(), false);
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_FALSE(container->IsEnabled());

    // Once the view's object is gone the feature cannot be called.
    feature.reset();
    // The container loses its pointer to the feature at once, while the context drops the
    // container somewhat later, hence the wait.
    EXPECT_FALSE(container->GetFeature());
    EXPECT_TRUE(support::waitUntil([&] { return !context.GetEditBusinessCardFeature(); }));
}

TEST(Manager, FollowsAMoveToTheFolderThatHoldsTheMessage)
{
    Model model;
    model.add(model.inbox, u"+1"_qs, u"moved"_qs);
    const QByteArray uid = "moved";
    // The id only points into the bytes of uid, so uid has to stay alive and unchanged while the
    // id is in use. It names folder 3 although the model still holds the message in the inbox, so
    // the manager has to find it by uid beyond the folder named.
    phone::CA_ITEM_ID id{.folderId = 3,
                         .uidLength = std::uint32_t(uid.size()),
                         .uid = reinterpret_cast<const std::uint8_t*>(uid.constData())};
    model.manager.OnObjectDeleted(&id);
    EXPECT_EQ(model.inbox->GetMessageCount(), 0);

    // A second message with the same uid is not taken.
    model.add(model.inbox, u"+1"_qs, {});
    // Both messages are added without a uid of their own, and the folder treats the second as a
    // duplicate of the first.
    model.add(model.inbox, u"+1"_qs, {});
    EXPECT_EQ(model.inbox->GetMessageCount(), 1);
}

TEST(Manager, KeepsAMessageThatAViewerShowsWhenItsFolderGoes)
{
    Model model;
    AMessage* shown = model.add(model.inbox, u"+1"_qs, u"shown"_qs);
    model.add(model.inbox, u"+1"_qs, u"other"_qs);
    // Pinning marks the message as shown by a viewer. It has to happen before the folders are
    // removed.
    shown->SetPinned(true);
    QPointer<AMessage> alive(shown);
    model.manager.RemoveAllFolders();
    // Runs deletions that were only scheduled. Without this the guarded pointer could still be set
    // for a message about to be deleted.
    support::processPendingEvents();
    ASSERT_TRUE(alive);
    // The manager takes over as parent, so the message no longer depends on the folder that held
    // it.
    EXPECT_EQ(shown->parent(), &model.manager);
}

TEST(Notifications, DropItemChangesWhileIgnoringButNotTheDisconnect)
{
    CHarvaneAPI_Notifications notifications;
    QSignalSpy deleted(&notifications, &CHarvaneAPI_Notifications::OnObjectDeleted);
    QSignalSpy refresh(&notifications, &CHarvaneAPI_Notifications::RefreshAll);
    QSignalSpy disconnected(&notifications, &CHarvaneAPI_Notifications::Disconnect);
    const QByteArray uid = "u1";
    const phone::CA_ITEM_ID item{.uidLength = 2,
                                 .uid = reinterpret_cast<const std::uint8_t*>(uid.constData())};

    // A move that names its item is reported as a deletion of that item. The update after it names
    // none, so everything has to be refreshed instead.
    notifications.OnCANotify(phone::CA_REASON_ITEM_MOVED, 0, &item);
    notifications.OnCANotify(phone::CA_REASON_ITEM_UPDATED, 0, nullptr);
    notifications.SetIgnore(true);
    notifications.OnCANotify(phone::CA_REASON_ITEM_DELETED, 0, &item);
    // Losing the connection is reported even while changes are ignored. The deletion just before
    // it is dropped, which keeps the deleted count at 1.
    notifications.OnCANotify(phone::CA_REASON_CONNECTION_LOST, 0, nullptr);
    // Lets notifications that are delivered through the event loop arrive before the spies are
    // counted.
    support::processPendingEvents();
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_EQ(disconnected.count(), 1);
}

/// A file on a phone, chosen in the open dialog by typing its path; `inDialog` plays the user
/// once it is typed. Answers what GetOpenFileName did.
QString chooseOnThePhone(const support::VirtualPhone& phone,
                         const std::function<void(QDialog&)>& inDialog)
{
    // GetOpenFileName blocks until its dialog closes, so the handler is set up first and runs
    // inside that call. This is also why it may capture the arguments by reference.
    support::whenModal<QDialog>([&](QDialog& dialog) {
        auto* const field = dialog.findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        // A phone's file is addressed by two slashes, the serial number and the path on the phone,
        // written with forward slashes.
        field->setText(u"//"_qs + phone.serial() + u"/C:/Data/clip.3gp"_qs);
        QTest::keyClick(field, Qt::Key_Return);
        inDialog(dialog);
    });
    return CMessageUtils::GetOpenFileName(nullptr, {}, {});
}

TEST(AttachmentFromThePhone, IsCopiedToATemporaryFileOnceRead)
{
    const support::VirtualPhone phone;
    const QByteArray clip(300 * 1024, 'c');
    phone.putFile(uR"(C:\Data\clip.3gp)"_qs, clip);
    const QString copy = chooseOnThePhone(phone, [](QDialog& dialog) {
        // Nobody closes the dialog here: it has to close by itself once the whole file has been
        // read.
        EXPECT_TRUE(support::waitUntil([&] { return !dialog.isVisible(); }));
    });
    EXPECT_EQ(copy, CUtils::GetTempFolder() + QDir::separator() + u"clip.3gp"_qs);
    EXPECT_EQ(support::readFile(copy), clip);
}

TEST(AttachmentFromThePhone, CancelWhileItIsReadLeavesNoFile)
{
    const support::VirtualPhone phone;
    phone.putFile(uR"(C:\Data\clip.3gp)"_qs, QByteArray(300 * 1024, 'c'));
    // The read on the phone never finishes, so the dialog is certain to be still reading when it
    // is cancelled.
    phone.fault({u"hang"_qs, u"--function"_qs, u"SARVReadFile"_qs});
    const QString copy = chooseOnThePhone(phone, [&](QDialog& dialog) {
        // An open handle proves that the read has begun. Pressing Escape earlier would test a
        // dialog that had not started on the file.
        ASSERT_TRUE(support::waitUntil([&] { return phone.openHandleCount() > 0; }));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(CUtils::GetTempFolder() + u"/clip.3gp"_qs));
    // The dialog closes at once, but the phone's file handle is released later, after the hanging
    // read has been given up.
    EXPECT_TRUE(support::waitUntil([&] { return phone.openHandleCount() == 0; }));
}

} // namespace

#include "utilstest.moc"
