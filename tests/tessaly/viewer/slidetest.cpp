/*
 * Shows single slides of test messages as widgets and checks what appears: title, text, picture,
 * video thumbnail and music note. Most tests take a message from receivedMessage; those about
 * layouts or file names assemble one by hand. The message is parsed if need be, handed over with
 * SetSlide, and the widget is sized and shown before its geometry is read. A few tests use signal
 * spies to follow thumbnail requests, clicks and drags.
 */
#include "messages.h"

#include "platform/resolver.h"
#include "styleapi/corvix.h"
#include "support/files.h"
#include "support/media.h"
#include "support/resources.h"
#include "support/screenshot.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/attachmentfile_text.h"
#include "tessaly/model/mms/attachmentfile_video.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/slides/slide.h"
#include "tessaly/slides/slideimageitem.h"
#include "tessaly/slides/slidemusicitem.h"
#include "tessaly/slides/slidetextitem.h"
#include "tessaly/slides/slidevideoitem.h"
#include "tessaly/viewer/mev_slide.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

using namespace viewertest;

namespace {

class Slides : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(support::loadResourceLibrary("Tessaly_Kavrel")); }

    /// A slide widget of the given message's slide, parsed as a viewer would.
    std::unique_ptr<ASlide> show(CMessageMMS& message, int index, bool showEmptyText)
    {
        // Tests show several slides of one message, so only the first call parses it.
        if (!message.IsSmilParsed()) {
            EXPECT_TRUE(message.ParseSmil());
        }
        auto slide = std::make_unique<ASlide>(nullptr, showEmptyText);
        slide->SetSlide(nullptr, &message, message.GetSlide(index));
        // The height follows from the message's proportion, so the content area has the shape of
        // its layout.
        slide->resize(270, ASlide::HeightForWidth(270, &message));
        slide->show();
        return slide;
    }
};

// A slide has other labels besides the title, so it is recognised by its theme role. Null if there
// is none.
const QLabel* titleLabel(const ASlide& slide)
{
    for (const QLabel* label : slide.findChildren<QLabel*>()) {
        if (label->property("com_kavrel_themeRole") == "messageEditor.label.slide")
            return label;
    }
    return nullptr;
}

QString titleOf(const ASlide& slide)
{
    const QLabel* label = titleLabel(slide);
    // A missing title gives an empty string, so that the comparison fails instead of the test
    // crashing.
    return label ? label->text() : QString();
}

} // namespace

// No SetSlide here: the widget must have a usable size and show its placeholder before it gets a
// message.
TEST_F(Slides, WithoutAMessageStaySquareAndUnplaced)
{
    ASlide slide(nullptr, true);
    const QSize hint = slide.minimumSizeHint();
    EXPECT_EQ(hint.width(), hint.height());
    EXPECT_GE(hint.width(), 150);
    EXPECT_TRUE(slide.GetTextItem()->IsPlaceholderShown());
    EXPECT_EQ(slide.GetTextItem()->toPlainText(), "Type text here");
}

TEST_F(Slides, NameThemselvesAndShowTextOnlyWhereItIs)
{
    // The middle slide is empty. Shown without the flag for empty text it hides the text item;
    // with the flag, as in an editor, it shows the placeholder.
    auto message = receivedMessage({{.text = "one"}, {}, {.text = "three\nlines"}});
    auto third = show(*message, 2, false);
    auto second = show(*message, 1, false);
    auto editorSecond = show(*message, 1, true);
    EXPECT_EQ(titleOf(*third), "Slide 3");
    EXPECT_EQ(third->GetTextItem()->toPlainText(), "three\nlines");
    EXPECT_FALSE(third->GetTextItem()->IsPlaceholderShown());
    EXPECT_TRUE(second->GetTextItem()->isHidden());
    EXPECT_TRUE(editorSecond->GetTextItem()->IsPlaceholderShown());

    // With no media the text takes the whole content area.
    EXPECT_EQ(third->GetTextItem()->geometry().size(), QSize(270 - 30, third->height() - 48));
}

TEST_F(Slides, ShowPicturesAndLeaveBrokenOnesEmpty)
{
    const QString svg = support::writeFile(
        "drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48'>"
                       "<rect width='64' height='48' fill='orange'/></svg>");
    // Begins with a PNG signature but has no image data after it, so it passes for a PNG and fails
    // only when decoded.
    const QString broken = support::writeFile("broken.png", "\x89PNG\r\n\x1a\nnothing");
    auto message = receivedMessage({{.image = writePicture("wide.png", {200, 100}, Qt::blue)},
                                    {.image = svg, .text = "svg"},
                                    {.image = broken}});
    auto picture = show(*message, 0, false);
    EXPECT_EQ(picture->GetImageItem()->GetImageSize(), QSize(200, 100));
    // The item's parent is its frame, which is what gets placed. Its border shifts the ratio a
    // little: with a border of 1, 240 x 121 gives 1.98 instead of 2, hence the tolerance.
    const QRect frame = picture->GetImageItem()->parentWidget()->geometry();
    EXPECT_EQ(frame.width(), 240);
    EXPECT_NEAR(frame.width() / double(frame.height()), 2.0, 0.1);
    support::screenshot(*picture, "slide-picture");

    EXPECT_EQ(show(*message, 1, false)->GetImageItem()->GetImageSize(), QSize(64, 48));
    // A picture that cannot be read counts as 1 x 1, not as an empty size.
    EXPECT_EQ(show(*message, 2, false)->GetImageItem()->GetImageSize(), QSize(1, 1));
}

TEST_F(Slides, ShowAPictureWholeInTheRegionThatAPhoneGivesIt)
{
    // Half of a 128 x 160 layout for a 640 x 480 picture, as phones write it: in pixels with
    // their unit, or in regions of their own names.
    const QByteArray regions[] = {
        "<region id=\"Image\" width=\"128px\" height=\"80px\" left=\"0px\" top=\"0px\"/>"
        "<region id=\"Text\" width=\"128px\" height=\"80px\" left=\"0px\" top=\"80px\"/>",
        "<region id=\"Picture\" width=\"128\" height=\"80\" left=\"0\" top=\"0\"/>"
        "<region id=\"Words\" width=\"128\" height=\"80\" left=\"0\" top=\"80\"/>",
    };
    const QString photo = writePicture("photo.jpg", {640, 480}, Qt::darkGreen);
    for (const QByteArray& layout : regions) {
        SCOPED_TRACE(layout.constData());
        // Tells the two layouts apart. In the first, the items name no region and must find Image
        // and Text by themselves; in the second, they name Picture and Words.
        const bool named = layout.contains("Picture");
        CMessageMMS message;
        auto* picture = new CAttachmentFile_Image;
        QFile source(photo);
        picture->LoadFromDevice(&source, "photo.jpg", "image/jpeg");
        message.AddAttachmentFile(picture);
        auto* text = new CAttachmentFile_Text("From the ferry", "t.txt");
        message.AddAttachmentFile(text);
        // The presentation is written by hand, so each src must equal the file name under which an
        // attachment was added above.
        message.SetSmilData("<smil><head><layout><root-layout width=\"128\" height=\"160\"/>"
                            + layout + "</layout></head><body><par dur=\"5000ms\">"
                            + (named ? "<img src=\"photo.jpg\" region=\"Picture\"/>"
                                       "<text src=\"t.txt\" region=\"Words\"/>"
                                     : "<img src=\"photo.jpg\"/><text src=\"t.txt\"/>")
                            + "</par></body></smil>");
        message.SetContentLoaded(true);

        auto slide = show(message, 0, false);
        const QRect frame = slide->GetImageItem()->parentWidget()->geometry();
        // The rectangle around picture and text must lie within the slide, so neither may stick
        // out.
        const QRect content = slide->GetTextItem()->geometry().united(frame);
        EXPECT_TRUE(slide->rect().contains(content)) << frame.width() << "x" << frame.height();
        EXPECT_LT(frame.bottom(), slide->GetTextItem()->geometry().top());
        // The region is 128 x 80, or 1.6, but the frame must keep the 4:3 of the picture.
        EXPECT_NEAR(frame.width() / double(frame.height()), 4.0 / 3.0, 0.05);
        EXPECT_EQ(slide->GetTextItem()->toPlainText(), "From the ferry");
        support::screenshot(*slide, named ? "slide-named-regions" : "slide-regions-in-pixels");
    }
}

TEST_F(Slides, ShowTheLinesThatFitTheirTextRegionOnItsColour)
{
    // The suite's look, whose spacing decides how many lines a small region holds.
    QCoreApplication::addLibraryPath(platform::suiteFolder());
    QStyle* style = QStyleFactory::create(corvix::kStyleKey);
    ASSERT_NE(style, nullptr);
    // The application takes ownership of the style and keeps it for tests that run later in the
    // same process.
    QApplication::setStyle(style);

    CMessageMMS message;
    auto* picture = new CAttachmentFile_Image;
    QFile source(writePicture("photo.png", {160, 120}, Qt::darkBlue));
    picture->LoadFromDevice(&source, "photo.png", "image/png");
    message.AddAttachmentFile(picture);
    message.AddAttachmentFile(
        new CAttachmentFile_Text("Two lines of text\nthat fit in the box", "t.txt"));
    // The regions share the height as 98 + 34 = 132. At a slide width of 150 the content is 120
    // wide, so the text region shrinks to about 34 * 120 / 132 = 31 rows, and both lines must fit
    // there.
    message.SetSmilData(
        "<smil><head><layout><root-layout width=\"132\" height=\"132\"/>"
        "<region id=\"Image\" width=\"132\" height=\"98\" left=\"0\" top=\"0\"/>"
        "<region id=\"Text\" width=\"132\" height=\"34\" left=\"0\" top=\"98\" fit=\"scroll\""
        " backgroundColor=\"#FFFF99\"/></layout></head><body><par><img src=\"photo.png\"/>"
        "<text src=\"t.txt\"/></par></body></smil>");
    message.SetContentLoaded(true);
    ASSERT_TRUE(message.ParseSmil());

    CMEV_Slide slide(nullptr);
    slide.SetSlide(nullptr, &message, message.GetSlide(0));
    slide.resize(150, ASlide::HeightForWidth(150, &message));
    slide.show();
    // Waits until the window is really on screen, so that the scroll range and the picture taken
    // below come from a finished layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slide));
    const CSlideTextItem* text = slide.GetTextItem();
    // A maximum of 0 means that there is nothing to scroll.
    EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << text->height();
    const QImage shot = slide.grab().toImage();
    // Two pixels inside the corner, clear of the edge and beyond the end of the last line, so the
    // region's background colour is seen there.
    const QPoint corner = text->geometry().bottomRight() - QPoint(2, 2);
    EXPECT_EQ(shot.pixelColor(corner), QColor(0xFF, 0xFF, 0x99));
    support::screenshot(slide, "slide-scrolling-text");
}

TEST_F(Slides, ShowAFileNameThatLooksLikeMarkupAsItIs)
{
    // A file as the editor adds it, under a name that a sender chose.
    CMessageMMS message;
    auto* slide = new CMessageSlide;
    message.InsertSlide(slide, -1);
    auto* picture = new CAttachmentFile_Image;
    QFile source(writePicture("picture.png", {40, 30}, Qt::red));
    // The second argument is the name the attachment gets, which may differ from that of the file
    // the bytes come from.
    picture->LoadFromDevice(&source, "<big>photo.png", "image/png");
    message.AddAttachmentFile(picture);
    message.AddItemToSlide(slide, new CAttachment(picture));

    auto shown = show(message, 0, false);
    const QString tip = shown->GetImageItem()->toolTip();
    // Tool tips can be read as rich text, where a bare <big> would act as a tag and vanish from
    // the name. Escaped, it is shown as written.
    EXPECT_TRUE(tip.contains("&lt;big&gt;photo.png")) << tip.toStdString();
}

TEST_F(Slides, AskForAVideoThumbnailAndKeepIt)
{
    const QString clip = support::makeClip("clip.3gp", {1, {176, 144}, 15, false, {}});
    auto message = receivedMessage({{.video = clip}});
    ASSERT_TRUE(message->ParseSmil());
    ASlide slide(nullptr, false);
    // The spy must exist before SetSlide, or a request made there would go uncounted.
    QSignalSpy asked(&slide, &ASlide::RequestVideoThumbnailRefresh);
    slide.SetSlide(nullptr, message.get(), message->GetSlide(0));
    slide.resize(270, 400);
    slide.show();
    EXPECT_EQ(asked.count(), 1);
    // Until a thumbnail arrives the video's frame takes no room.
    EXPECT_TRUE(slide.GetVideoItem()->parentWidget()->size().isEmpty());

    QImage thumbnail(176, 144, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    slide.SetVideoThumbnail(thumbnail);
    // The thumbnail is kept in the message's video, not only in the widget. The refresh below
    // finds it there and does not ask again, so the count stays at 1.
    EXPECT_EQ(message->GetSlide(0)->GetVideo()->GetThumbnail(), thumbnail);
    EXPECT_FALSE(slide.GetVideoItem()->parentWidget()->size().isEmpty());
    slide.Refresh_MediaItem();
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(Slides, TellAClickOnTheNoteFromADrag)
{
    const QString tone = support::makeTone("tone.amr", 1, {"-ar", "8000", "-ac", "1"});
    auto message = receivedMessage({{.music = tone}});
    auto slide = show(*message, 0, false);
    CSlideMusicItem* note = slide->GetMusicItem();
    ASSERT_TRUE(note->isVisible());
    QSignalSpy clicks(slide.get(), &ASlide::MusicItemClicked);
    QSignalSpy begun(note, &CSlideMusicItem::BeginDragging);
    QSignalSpy ended(note, &CSlideMusicItem::EndDragging);

    // Press and release at one spot make a click.
    QTest::mouseClick(note, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);

    // One pixel more than the distance at which the platform takes a movement for a drag.
    const int far = QApplication::startDragDistance() + 1;
    QTest::mousePress(note, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(note, QPoint(2 + far, 2));
    EXPECT_EQ(begun.count(), 1);
    EXPECT_TRUE(note->IsDragging());
    // Leaving the note ends the drag while the button is still down. The event is sent by hand, as
    // the test moves no real pointer out.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(note, &leave);
    EXPECT_EQ(ended.count(), 1);
    // The drag is already over, so this release counts as a click and no second end is reported.
    QTest::mouseRelease(note, Qt::LeftButton, {}, QPoint(2 + far, 2));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(ended.count(), 1);
}

// The note must not push the title aside, so a slide with music and one without have it at the
// same place.
TEST_F(Slides, KeepTheirTitleInPlaceAndTheirNoteWhole)
{
    const QString tone = support::makeTone("tone.amr", 1, {"-ar", "8000", "-ac", "1"});
    auto message = receivedMessage({{.music = tone}, {.text = "no music"}});
    auto withMusic = show(*message, 0, false);
    auto without = show(*message, 1, false);
    ASSERT_NE(titleLabel(*withMusic), nullptr);
    ASSERT_NE(titleLabel(*without), nullptr);
    EXPECT_EQ(titleLabel(*withMusic)->geometry(), titleLabel(*without)->geometry());

    const CSlideMusicItem* note = withMusic->GetMusicItem();
    const QRect row = note->parentWidget()->contentsRect();
    // The note must lie fully within its row, and its pixmap within the note, or part of the
    // symbol would be cut off.
    EXPECT_TRUE(row.contains(note->geometry())) << note->geometry().height();
    EXPECT_LE(note->pixmap().height(), note->contentsRect().height());
}

// For a time of 10000 the scrolling runs from 200 to 8000, a span of 7800. At 4100 the share is
// (4100 - 200) / 7800 = 0.5; before the start it stays 0, and after the end it stays 1.
TEST(ViewerSlides, ScrollTheirTextBetweenTwoAndEightyPercentOfTheirTime)
{
    struct Case
    {
        int elapsed;
        float share;
    };
    const Case cases[] = {{0, 0}, {199, 0}, {4100, 0.5F}, {7999, 0.9999F}, {8000, 1}, {12000, 1}};
    for (const Case& entry : cases)
        EXPECT_NEAR(CMEV_Slide::ScrollShare(entry.elapsed, 10000), entry.share, 0.001)
            << entry.elapsed;
}
