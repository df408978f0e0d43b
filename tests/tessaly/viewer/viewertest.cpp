/*
 * Opens the message viewer on text, card and multimedia messages and checks it through its child
 * widgets, signals and slide actions. A test builds a message and passes it to the fixture's
 * open(), which ties the viewer to the fixture's phone, then clicks named buttons or calls the
 * content view. Messages go in as raw pointers, so they are created before the viewer and
 * destroyed after it. Slide changes, thumbnails and the end of a sound come with the event loop
 * and are waited for, while button states are checked straight after the call that changes them.
 */
#include "messages.h"

#include "corbane/video/videowidget.h"
#include "support/files.h"
#include "support/media.h"
#include "support/phone/virtualphone.h"
#include "support/resources.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "tessaly/model/media/servicehandler.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/slides/slideimageitem.h"
#include "tessaly/slides/slidemusicitem.h"
#include "tessaly/slides/slideresources.h"
#include "tessaly/slides/slidetextitem.h"
#include "tessaly/slides/slidevideoitem.h"
#include "tessaly/viewer/mev.h"
#include "tessaly/viewer/mev_attachmentdialog.h"
#include "tessaly/viewer/mev_contentviewmms.h"
#include "tessaly/viewer/mev_contentviewsbc.h"
#include "tessaly/viewer/mev_slide.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace viewertest;

namespace {

// Key under which the service handler keeps the state of the contacts service; the card test marks
// it connected before it opens the viewer.
constexpr qint32 kContactsService = 1202;

// gtest builds a new fixture for each test, so the phone and the context are not carried over from
// one test to the next.
class Viewer : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no viewer is opened without
        // the library its resources come from.
        ASSERT_TRUE(support::loadResourceLibrary("Tessaly_Kavrel"));
        phone.ReadDeviceInfo(virtualPhone.serial());
    }

    /// A viewer of the message, shown, as the message list opens one.
    std::unique_ptr<CMEV> open(AMessage* message, bool readOnly = false)
    {
        // With a null parent the returned pointer is the window's only owner. The checks that
        // follow are EXPECT because ASSERT needs a function that returns void; after a failure the
        // viewer is still shown and returned.
        auto viewer = std::make_unique<CMEV>(&context, readOnly, nullptr);
        EXPECT_TRUE(viewer->SetPhone(&phone));
        EXPECT_TRUE(viewer->SetMessage(message));
        viewer->show();
        return viewer;
    }

    // Searches the whole tree under the viewer by object name, for a push button unless another
    // type is given. A wrong type counts as not found: the name goes into the failure, and null is
    // still returned.
    template<typename Widget = QPushButton>
    static Widget* child(QWidget& viewer, const char* name)
    {
        auto* widget = viewer.findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Gives null when the content view is of another kind, as for a text or card message.
    static CMEV_ContentViewMMS* slidesOf(CMEV& viewer)
    {
        return qobject_cast<CMEV_ContentViewMMS*>(viewer.GetContentView());
    }

    // Declared ahead of the phone that is read from it: members are destroyed in reverse order, so
    // it is there for the whole life of that phone.
    support::VirtualPhone virtualPhone;
    CPhoneDevice phone;
    CContext context;
};

/// Notes the moment that each slide of a slide show comes up, from the one shown as it starts.
class SlideStarts : public QObject
{
public:
    // Watches the view itself for children added later, and the slides that exist already, which
    // will send no ChildAdded any more.
    explicit SlideStarts(CMEV_ContentViewMMS& view)
        : m_view(view)
    {
        // A slide's widget may be made only when the slide first comes up.
        view.installEventFilter(this);
        for (CMEV_Slide* slide : view.findChildren<CMEV_Slide*>(Qt::FindDirectChildrenOnly))
            slide->installEventFilter(this);
    }

    /// The show starts on the slide shown now.
    void start()
    {
        // Until the clock is started it is invalid, and eventFilter() ignores the slides that come
        // up.
        m_clock.start();
        // The slide on screen sends no new Show event, so it is entered by hand at 0 ms. A second
        // call drops what was noted before.
        m_starts = {{m_view.GetCurrentIndex(), 0}};
    }

    /// How long the slide shown `count`-th stayed, until the next one came up.
    qint64 stay(int count) const
    {
        // Counts from 0 and needs a following entry, so the last slide noted has no stay. With
        // starts at 0, 700 and 1405 ms, stay(1) is 1405 - 700 = 705.
        return m_starts.at(count + 1).second - m_starts.at(count).second;
    }
    /// The slides in the order they came up.
    QList<int> order() const
    {
        // A slide that comes up twice is listed twice, as the first one is when the show returns
        // to it.
        QList<int> indices;
        for (const auto& start : m_starts)
            indices.append(start.first);
        return indices;
    }

protected:
    // Only looks on: the base class returns false, so the events go on to the view and its slides
    // as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_view) {
            // ChildAdded can arrive while the child is still being constructed, when a cast to
            // CMEV_Slide would fail. So the filter goes on any child, and the type is checked
            // later, at its Show event.
            if (event->type() == QEvent::ChildAdded)
                static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        } else if (event->type() == QEvent::Show && m_clock.isValid()
                   && qobject_cast<CMEV_Slide*>(watched)) {
            // The index is asked of the view, not of the slide, so it is the one the view reports
            // while the slide is being shown.
            m_starts.append({m_view.GetCurrentIndex(), m_clock.elapsed()});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CMEV_ContentViewMMS& m_view;
    // Invalid until start(), which is how eventFilter() knows whether to record.
    QElapsedTimer m_clock;
    // Pairs of slide index and milliseconds since start(), in the order of time.
    QList<std::pair<int, qint64>> m_starts;
};

// Has a sender and one direct recipient but no copy recipient, which is why the viewer's Cc label
// is expected to be hidden. The caller owns the message and keeps it while a viewer shows it.
std::unique_ptr<CMessageSMS> textMessage(const QString& text)
{
    auto message = std::make_unique<CMessageSMS>();
    message->SetText(text);
    message->SetSender(QStringLiteral("+358401234567"));
    message->AddRecipient(AMessage::ListTo, QStringLiteral("+358407654321"));
    return message;
}

} // namespace

TEST_F(Viewer, OffersTheCommandsOfATextMessageByThePhonesState)
{
    auto message = textMessage("Meet at six?");
    auto viewer = open(message.get());
    EXPECT_TRUE(viewer->windowTitle().endsWith(" - Message Viewer - " + phone.GetName()));
    for (const char* shown : {"mp_buttonReply", "mp_buttonForward", "mp_buttonDelete"}) {
        EXPECT_TRUE(child(*viewer, shown)->isVisible()) << shown;
        EXPECT_TRUE(child(*viewer, shown)->isEnabled()) << shown;
    }
    // A text message brings neither a card for the contacts nor attachments, so these buttons are
    // hidden rather than disabled.
    for (const char* hidden : {"mp_buttonAddToContacts", "mp_buttonAttachments"})
        EXPECT_FALSE(child(*viewer, hidden)->isVisible()) << hidden;
    EXPECT_FALSE(child<QFrame>(*viewer, "mp_frameActionButtons")->isVisible());
    EXPECT_FALSE(child<QLabel>(*viewer, "mp_labelCc")->isVisible());
    EXPECT_EQ(viewer->findChild<QTextEdit*>()->toPlainText(), "Meet at six?");
    // The message again, as the phone updated it: it takes the place of the one shown.
    message->SetText("Meet at seven?");
    // The pointer is the same as before, so the viewer has to read the text again and must not
    // skip a message it already shows.
    EXPECT_TRUE(viewer->SetMessage(message.get()));
    EXPECT_EQ(viewer->findChild<QTextEdit*>()->toPlainText(), "Meet at seven?");
    support::screenshot(*viewer, "viewer-sms");

    // Null means that no phone is connected. Commands that need one stay visible but disabled,
    // with the reason in the tooltip, and the title keeps the name of the phone the viewer was
    // opened with.
    viewer->PhoneChanged(nullptr);
    EXPECT_TRUE(child(*viewer, "mp_buttonReply")->isVisible());
    EXPECT_FALSE(child(*viewer, "mp_buttonReply")->isEnabled());
    EXPECT_EQ(child(*viewer, "mp_buttonReply")->toolTip(),
              "Reply to (your device needs to be connected)");
    EXPECT_TRUE(viewer->windowTitle().endsWith(phone.GetName()));
    QSignalSpy replies(viewer.get(), &AMessageDialog::ReplyTo);
    // The keyboard is a second way to the command, and it has to respect the disabled state as the
    // button does.
    QTest::keyClick(viewer.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(replies.count(), 0);
}

TEST_F(Viewer, ClosesBeforeItAsksForAReply)
{
    auto message = textMessage("Call me");
    auto viewer = open(message.get());
    bool closedFirst = false;
    // The slot runs inside click(), at the moment of the signal, so it sees whether the window was
    // already hidden by then. Checking after the click could not tell the order.
    QObject::connect(
        viewer.get(), &AMessageDialog::ReplyTo, [&](CPhoneDevice* from, AMessage* what) {
            closedFirst = !viewer->isVisible() && from == &phone && what == viewer->GetMessage();
        });
    QSignalSpy closes(viewer.get(), &AMessageDialog::Close);
    child(*viewer, "mp_buttonReply")->click();
    EXPECT_TRUE(closedFirst);
    EXPECT_EQ(closes.count(), 1);
}

TEST_F(Viewer, AnotherPhoneBecomingTheCurrentOneIsNotAnsweredFrom)
{
    auto message = textMessage("Call me");
    auto viewer = open(message.get());
    support::VirtualPhone otherVirtualPhone;
    CPhoneDevice other;
    ASSERT_TRUE(other.ReadDeviceInfo(otherVirtualPhone.serial()));

    // Being connected is not enough: the commands are enabled only for the phone given to
    // SetPhone(), so a message is not answered from a device it does not belong to.
    viewer->PhoneChanged(&other);
    EXPECT_FALSE(child(*viewer, "mp_buttonReply")->isEnabled());
    EXPECT_FALSE(child(*viewer, "mp_buttonForward")->isEnabled());
    EXPECT_TRUE(viewer->windowTitle().endsWith(phone.GetName()));

    // Its own phone back, a reply is written on it.
    viewer->PhoneChanged(&phone);
    // Collecting the senders checks two things at once: that the reply was asked for exactly once,
    // and for which phone.
    QList<CPhoneDevice*> answeredFrom;
    QObject::connect(viewer.get(), &AMessageDialog::ReplyTo,
                     [&](CPhoneDevice* from, AMessage*) { answeredFrom.append(from); });
    child(*viewer, "mp_buttonReply")->click();
    EXPECT_EQ(answeredFrom, QList<CPhoneDevice*>{&phone});
}

TEST_F(Viewer, ShowsACardAndOffersItToTheContactsWhenTheyAreThere)
{
    auto card = std::make_unique<CMessageSBC>();
    // A card message keeps its card as UTF-16 text.
    const QString text = QStringLiteral(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;Anna\r\nTEL;CELL:+358401234567\r\nEND:VCARD\r\n");
    // size() counts UTF-16 units of two bytes, so the byte count is twice that: "N:Smith" is 7
    // units and 14 bytes. The terminating zero is left out, and QByteArray makes its own copy.
    card->SetVCardData(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    // Done before the viewer opens, so that it finds the contacts available and enables its button
    // from the start.
    context.GetServiceHandler()->SetServiceConnected(kContactsService, true);
    auto viewer = open(card.get());
    EXPECT_FALSE(child(*viewer, "mp_buttonReply")->isVisible());
    EXPECT_FALSE(child(*viewer, "mp_buttonForward")->isVisible());
    EXPECT_TRUE(child(*viewer, "mp_buttonDelete")->isVisible());
    EXPECT_TRUE(viewer->findChild<QTextEdit*>()->toPlainText().contains("+358401234567"));
    QPushButton* add = child(*viewer, "mp_buttonAddToContacts");
    EXPECT_TRUE(add->isVisible());
    EXPECT_TRUE(add->isEnabled());
    support::screenshot(*viewer, "viewer-card");

    // The bytes are taken while the signal is handled, so the comparison does not depend on how
    // long the file objects live.
    QList<QByteArray> offered;
    QObject::connect(viewer.get(), &AMessageDialog::SaveBusinessCardToContacts,
                     [&](const QList<AAttachmentFile*>& cards) {
                         for (const AAttachmentFile* file : cards)
                             offered.append(file->GetData());
                     });
    add->click();
    EXPECT_EQ(offered, QList<QByteArray>({card->GetVCardData()}));

    // Tells the content view directly instead of going through the viewer; the button in the
    // viewer's window has to follow all the same.
    viewer->GetContentView()->PhoneChanged(nullptr);
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->toolTip(), "Add to contacts (your device needs to be connected)");
}

TEST_F(Viewer, PlaysAReceivedMessageByItsSlidesDurations)
{
    const QString picture = writePicture("sunset.png", {320, 240}, Qt::darkYellow);
    const QString sound = support::makeTone("hello.amr", 1, {"-ar", "8000", "-ac", "1"});
    const QString clip =
        support::makeClip("wave.3gp", {1, {176, 144}, 15, true, {"-ar", "8000", "-ac", "1"}});
    auto message = receivedMessage({{.image = picture, .text = "A picture", .durationMs = 700},
                                    {.music = sound, .text = "A sound", .durationMs = 700},
                                    {.video = clip, .durationMs = 3000}});
    // Opened read-only, which hides the reply button while the controls of the slide show stay.
    auto viewer = open(message.get(), true);
    CMEV_ContentViewMMS* slides = slidesOf(*viewer);
    ASSERT_NE(slides, nullptr);
    EXPECT_TRUE(child<QFrame>(*viewer, "mp_frameActionButtons")->isVisible());
    EXPECT_FALSE(child(*viewer, "mp_buttonReply")->isVisible());
    EXPECT_FALSE(child(*viewer, "mp_buttonPrevious")->isEnabled());
    EXPECT_FALSE(child(*viewer, "mp_buttonStop")->isVisible());
    // The pictures, sounds and clips of the slides do not enable this button. With a card added to
    // the message, as in HandsOutAttachmentsByteForByte, it is enabled.
    EXPECT_FALSE(child(*viewer, "mp_buttonAttachments")->isEnabled());
    support::screenshot(*viewer, "viewer-mms");

    SlideStarts starts(*slides);
    // Started before the click, so the first stay includes the short time up to the click and
    // cannot come out below the slide's duration.
    starts.start();
    child(*viewer, "mp_buttonPlay")->click();
    EXPECT_TRUE(slides->IsPlaying());
    EXPECT_TRUE(child(*viewer, "mp_buttonStop")->isVisible());
    ASSERT_TRUE(support::waitUntil([&] { return slides->GetCurrentIndex() == 2; }));
    // The video plays in the slide, in the suite's video widget.
    const auto* surface = slides->GetCurrentSlide()->findChild<corbane::VideoWidget*>();
    ASSERT_NE(surface, nullptr);
    // The widget has no picture until a first frame is decoded, so its size can be compared only
    // after this wait.
    ASSERT_TRUE(support::waitUntil([&] { return !surface->picture().isNull(); }));
    EXPECT_EQ(surface->picture().size(), QSize(176, 144));
    support::screenshot(*viewer, "viewer-mms-video");
    ASSERT_TRUE(support::waitUntil([&] { return !slides->IsPlaying(); }));
    // Each slide stays for its time, and not much longer than a tick of a busy machine; the
    // show ends on the first slide.
    ASSERT_EQ(starts.order(), QList<int>({0, 1, 2, 0}));
    EXPECT_EQ(slides->GetCurrentIndex(), 0);
    // The four starts asserted above give three stays, so stay(2) still has a next entry to
    // subtract from.
    const int durations[] = {700, 700, 3000};
    for (int slide = 0; slide < 3; ++slide) {
        // For a slide of 700 ms a stay from 700 to 1699 ms passes.
        EXPECT_GE(starts.stay(slide), durations[slide]) << slide;
        EXPECT_LT(starts.stay(slide), durations[slide] + 1000) << slide;
    }
    EXPECT_TRUE(child(*viewer, "mp_buttonPlay")->isVisible());
}

TEST_F(Viewer, PlaysAndStopsASlidesMusicByItsNote)
{
    const QString sound = support::makeTone("hello.amr", 1, {"-ar", "8000", "-ac", "1"});
    auto message = receivedMessage({{.music = sound, .text = "Listen"}});
    auto viewer = open(message.get());
    CMEV_Slide* slide = slidesOf(*viewer)->GetCurrentSlide();
    CSlideMusicItem* note = slide->GetMusicItem();
    const QImage idle = QPixmap(tessalyResource(u"Icon_Music.png")).toImage();
    const QImage playing = QPixmap(tessalyResource(u"Icon_MusicPlaying.png")).toImage();
    // Two null images compare equal, so with a missing picture the comparisons with it could pass
    // without proving anything.
    ASSERT_FALSE(idle.isNull());
    EXPECT_EQ(note->pixmap().toImage(), idle);

    QTest::mouseClick(note, Qt::LeftButton);
    EXPECT_EQ(note->pixmap().toImage(), playing);
    // Without a sound device the music plays by the clock and ends by itself.
    EXPECT_TRUE(support::waitUntil([&] { return note->pixmap().toImage() == idle; }));

    // A click while the music plays stops it: the icon is back right after the second click, with
    // no wait for the end.
    QTest::mouseClick(note, Qt::LeftButton);
    EXPECT_EQ(note->pixmap().toImage(), playing);
    QTest::mouseClick(note, Qt::LeftButton);
    EXPECT_EQ(note->pixmap().toImage(), idle);

    // During a show the slides control the music, so the note takes no clicks until the show is
    // stopped.
    child(*viewer, "mp_buttonPlay")->click();
    EXPECT_FALSE(note->isEnabled());
    child(*viewer, "mp_buttonStop")->click();
    EXPECT_TRUE(note->isEnabled());
}

TEST_F(Viewer, PlaysAMidiSongAsASlidesMusic)
{
    // The song goes the same way as the recorded sound above: a click shows the playing icon, and
    // the end of the song brings the idle one back without a second click.
    auto message = receivedMessage({{.music = support::makeMidiSong("song.mid"), .text = "Tune"}});
    auto viewer = open(message.get());
    CSlideMusicItem* note = slidesOf(*viewer)->GetCurrentSlide()->GetMusicItem();
    ASSERT_NE(note, nullptr);
    const QImage idle = QPixmap(tessalyResource(u"Icon_Music.png")).toImage();
    const QImage playing = QPixmap(tessalyResource(u"Icon_MusicPlaying.png")).toImage();

    QTest::mouseClick(note, Qt::LeftButton);
    EXPECT_EQ(note->pixmap().toImage(), playing);
    support::screenshot(*viewer, "viewer-mms-midi");
    EXPECT_TRUE(support::waitUntil([&] { return note->pixmap().toImage() == idle; }));
}

TEST_F(Viewer, HandsOutAttachmentsByteForByte)
{
    const QString picture = writePicture("sunset.png", {64, 48}, Qt::red);
    const QString clip =
        support::makeClip("wave.3gp", {1, {176, 144}, 15, true, {"-ar", "8000", "-ac", "1"}});
    auto message = receivedMessage({{.image = picture, .text = "first"}, {.video = clip}},
                                   "BEGIN:VCARD\r\nN:Smith;Anna\r\nEND:VCARD\r\n");
    auto viewer = open(message.get());
    CMEV_ContentViewMMS* slides = slidesOf(*viewer);
    EXPECT_TRUE(child(*viewer, "mp_buttonAttachments")->isEnabled());
    slides->ActivateAction_Next();
    const CSlideVideoItem* video = slides->GetCurrentSlide()->GetVideoItem();
    // The thumbnail is made after the slide comes up, and its size is empty until then.
    ASSERT_TRUE(support::waitUntil([&] { return !video->GetThumbnailSize().isEmpty(); }));
    support::screenshot(*viewer, "viewer-mms-thumbnail");
    // Save actions work on the current slide, so the viewer goes back to the one with the picture
    // before the image is saved.
    slides->ActivateAction_First();

    QList<QByteArray> saved;
    QObject::connect(viewer.get(), &AMessageDialog::SaveAttachment,
                     [&](AAttachmentFile* file, QWidget*) { saved.append(file->GetData()); });
    QList<int> groups;
    QObject::connect(
        viewer.get(), &AMessageDialog::SaveAttachments,
        [&](const QList<AAttachmentFile*>& files, QWidget*) { groups.append(int(files.size())); });
    slides->ActivateAction_SaveImage();
    slides->ActivateAction_Next();
    slides->ActivateAction_SaveVideo();
    slides->ActivateAction_SaveAllAttachments();
    slides->ActivateAction_SaveAttachmentsOfThisSlide();
    // Compared with the files on disk, so a picture or clip that was encoded again on its way
    // would fail.
    EXPECT_EQ(saved, QList<QByteArray>({support::readFile(picture), support::readFile(clip)}));
    // The whole message gives four files, while the second slide, current at that time, holds only
    // its clip.
    EXPECT_EQ(groups, QList<int>({4, 1}));
}

TEST_F(Viewer, CopiesASlideWithTheSelectedText)
{
    auto message = receivedMessage({{.text = "Greetings from the lake"}});
    auto viewer = open(message.get());
    CMEV_Slide* slide = slidesOf(*viewer)->GetCurrentSlide();
    slidesOf(*viewer)->ActivateAction_CopySlide();
    const QString slideType = QString::fromLatin1(CMessageUtils::kSlideMimeType);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(slideType));
    // With nothing selected the clipboard gets the slide alone, so pasting into a text field adds
    // nothing.
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasText());

    // textCursor() returns a copy. The selection takes effect only when the cursor is set back on
    // the item.
    QTextCursor cursor = slide->GetTextItem()->textCursor();
    cursor.setPosition(0);
    // Keeping the anchor at 0 selects the characters 0 to 8, which are "Greetings".
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    slide->GetTextItem()->setTextCursor(cursor);
    slidesOf(*viewer)->ActivateAction_CopySlide();
    // Fetched anew, because the second copy replaces the clipboard's data.
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(copied->hasFormat(slideType));
    EXPECT_EQ(copied->text(), "Greetings");
}

TEST_F(Viewer, ShowsMarkupAsTextAndRefusesABrokenPresentation)
{
    const QString letter = support::writeFile("letter.doc", "\xD0\xCF\x11\xE0 not rendered");
    // The space ends the hex escape. Without it the "c" of "cut" would be read as another hex
    // digit.
    const QString corrupt = support::writeFile("corrupt.jpg", "\xFF\xD8\xFF\xE0 cut short");
    auto message = receivedMessage({{.image = corrupt, .text = "body"}}, {}, {letter});
    message->SetSubject("<b>Bold</b> <img src='x.png'>");
    auto viewer = open(message.get());
    auto* subject = child<QLabel>(*viewer, "mp_labelSubject");
    EXPECT_EQ(subject->text(), "<b>Bold</b> <img src='x.png'>");
    // text() returns the markup as it was set in either mode; the plain format is what keeps the
    // label from rendering it.
    EXPECT_EQ(subject->textFormat(), Qt::PlainText);
    // A picture that cannot be decoded leaves an image item of 1 by 1, and the slide still opens.
    EXPECT_EQ(slidesOf(*viewer)->GetCurrentSlide()->GetImageItem()->GetImageSize(), QSize(1, 1));
    auto* listed = slidesOf(*viewer)->GetAttachmentDialog()->findChild<QListWidget*>("mp_list");
    // Only the separate file is listed; the broken picture belongs to its slide.
    ASSERT_EQ(listed->count(), 1);
    EXPECT_EQ(listed->item(0)->text(), "letter.doc");
    support::screenshot(*viewer, "viewer-bad-input");

    auto broken = receivedMessage({{.text = "body"}});
    broken->SetSmilData("<smil><head><layout>");
    // Built by hand because open() expects SetMessage() to succeed. Here the unclosed elements
    // have to make it return false.
    CMEV refusing(&context, false, nullptr);
    EXPECT_FALSE(refusing.SetMessage(broken.get()));
}
