// The viewer's skin toolkit, offscreen: its pictures, the framed dialog, the skinned button and
// progress bar, and the message box.

#include "skinfixture.h"

#include "quenlolv/toolkit/skinmessagebox.h"
#include "quenlolv/toolkit/skinmessages.h"
#include "quenlolv/toolkit/skinprogressctrl.h"

#include "support/modal.h"

#include "ostrel/skin/skinmessages.h"
#include "syncdialogs/base/skinbuttonmessages.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace quenlolv;
using namespace skintests;

namespace {

// Alpha plays no part, and each channel may be off by the tolerance on its own: 0x3363bd still
// matches 0x3060c0 at the default of 3, while one channel that is off by 4 fails.
bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

::testing::AssertionResult colourIs(const QImage& image, QPoint at, QRgb expected)
{
    const QRgb found = colourAt(image, at.x(), at.y());
    if (near(found, expected))
        return ::testing::AssertionSuccess();
    // std::hex comes after the coordinates, so the point prints in decimal and the two colours in
    // hexadecimal.
    return ::testing::AssertionFailure() << "at " << at.x() << "," << at.y() << ": " << std::hex
                                         << found << " instead of " << expected;
}

// Grabbing renders the widget straight into a picture, so it need not be shown first. The
// conversion to RGB32 drops alpha, which lets the probes compare plain opaque colours.
QImage shotOf(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(SkinPicture, DecodesFromMemoryWithItsAlphaAndAMissingOneChangesNothing)
{
    ASSERT_NE(skinModule(), nullptr);
    CPNGImage logo;
    ASSERT_EQ(logo.LoadFromResource(skinModule(), picture::kLogo), CPNGImage::kLoaded);
    EXPECT_EQ(logo.size(), QSize(24, 24));
    // A value near 128 proves that half transparency survives decoding; a decoder that flattened
    // the picture would give 255.
    EXPECT_NEAR(qAlpha(logo.image().pixel(5, 5)), 128, 2);
    EXPECT_EQ(logo.resourceId(), picture::kLogo);

    // Neither an unknown resource nor a null module may disturb what is already loaded. The object
    // keeps its earlier id and pixels, so a failed load is told from the return value and not from
    // IsNull().
    EXPECT_EQ(logo.LoadFromResource(skinModule(), picture::kMissing), CPNGImage::kNotLoaded);
    EXPECT_EQ(logo.LoadFromResource(nullptr, picture::kLogo), CPNGImage::kNotLoaded);
    EXPECT_EQ(logo.resourceId(), picture::kLogo);
    EXPECT_FALSE(logo.IsNull());

    CPNGImage copy;
    EXPECT_EQ(copy.CopyFrom(logo), CPNGImage::kLoaded);
    EXPECT_EQ(copy.image(), logo.image());
    // A copy takes over the module along with the pixels, so it still knows where its picture came
    // from.
    EXPECT_EQ(copy.module(), skinModule());
}

TEST(SkinDialog, PaintsItsFrameCaptionAndGrip)
{
    FramedDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.setWindowTitle(u"Framed"_qs);
    const QImage shot = shotOf(dialog);
    const int w = dialog.width();
    const int h = dialog.height();
    // The probes run clockwise from the top left corner, and kFrameColours is indexed in the same
    // order. Each lies one or two pixels inside the window's border, well within the 6 pixel
    // frame.
    const QPoint probes[] = {{1, 1},         {w / 2, 2},     {w - 2, 1}, {w - 2, h / 2},
                             {w - 2, h - 2}, {w / 2, h - 2}, {1, h - 2}, {1, h / 2}};
    for (std::size_t piece = 0; piece < std::size(probes); ++piece)
        EXPECT_TRUE(colourIs(shot, probes[piece], kFrameColours[piece])) << "piece " << piece;
    // The tiled background, the caption band below the top edge and the grip inside the corner.
    EXPECT_TRUE(colourIs(shot, {w / 2, h / 2}, 0xd8e0e8));
    // The top edge takes 6 pixels and the caption band the next 24, so y = 18 is the middle of the
    // band.
    const QRgb band = colourAt(shot, w / 2, 6 + 12);
    // The band is compared by its tint and not by an exact colour: blue has to exceed red by more
    // than 40.
    EXPECT_GT(qBlue(band), qRed(band) + 40);
    EXPECT_EQ(dialog.m_captionBand.left, 6);
    // The band leaves out 6 pixels at either side for the left and right edges, hence w - 12.
    EXPECT_EQ(dialog.m_captionBand.width, w - 12);
    EXPECT_EQ(dialog.m_captionBand.bottom, 6 + 24);
    EXPECT_EQ(dialog.m_captionText, u"Framed"_qs);
    // The grip is a 12 by 12 square whose right and bottom sides touch the inner side of the
    // frame, 6 pixels in from the window's corner.
    EXPECT_EQ(dialog.m_gripRect, QRect(w - 6 - 12, h - 6 - 12, 12, 12));
    EXPECT_TRUE(colourIs(shot, {w - 6 - 2, h - 6 - 2}, 0x405060));

    // The inactive band is the grey one.
    dialog.m_active = 0;
    const QRgb inactive = colourAt(shotOf(dialog), w / 2, 6 + 12);
    // Grey means that red and blue nearly agree, where the active band had them more than 40
    // apart.
    EXPECT_LT(std::abs(qBlue(inactive) - qRed(inactive)), 20);

    // Without a left edge there is no caption, even framed.
    dialog.m_frame[CSkinData::kLeft].Destroy();
    // The point that showed the band before now shows the tiled background. Destroying one edge
    // picture is enough for that, although the caption text and the other edges are still there.
    EXPECT_TRUE(colourIs(shotOf(dialog), {w / 2, 6 + 12}, 0xd8e0e8));
}

TEST(SkinDialog, LaysOutCaptionButtonsFromTheRightAndOnlyMovesThemWhenSetAgain)
{
    FramedDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetCaptionButtons(
        CSkinDlg::kCloseButton | CSkinDlg::kMaximiseButton | CSkinDlg::kMinimiseButton, 21, 21);
    const int w = dialog.width();
    CSkinButton* close = dialog.captionButton(CSkinDlg::kCloseIndex);
    CSkinButton* maximise = dialog.captionButton(CSkinDlg::kMaximiseIndex);
    CSkinButton* restore = dialog.captionButton(CSkinDlg::kRestoreIndex);
    CSkinButton* minimise = dialog.captionButton(CSkinDlg::kMinimiseIndex);
    ASSERT_TRUE(close && maximise && restore && minimise);
    // The right side of the button ends 9 pixels short of the window's. Vertically it is centred
    // in the band with integer division: 6 + (24 - 21) / 2 = 6 + 1 = 7.
    EXPECT_EQ(close->geometry(), QRect(w - 21 - 9, 6 + (24 - 21) / 2, 21, 21));
    // The step of 23 is the button's width of 21 plus a gap of 2.
    EXPECT_EQ(maximise->pos(), QPoint(close->x() - 23, close->y()));
    // Restore shares the place of maximise, so it takes no room of its own in the row, and
    // minimise stands just one step further left. One of the two has to stay hidden.
    EXPECT_EQ(restore->pos(), maximise->pos());
    EXPECT_TRUE(restore->isHidden());
    EXPECT_EQ(minimise->pos(), QPoint(maximise->x() - 23, close->y()));
    EXPECT_EQ(ostrel::controlId(restore), 17u);
    EXPECT_EQ(close->GetHeight(), 21);

    // Taller than the caption band, they start above it: 6 + (24 - 30) / 2.
    dialog.SetCaptionButtons(
        CSkinDlg::kCloseButton | CSkinDlg::kMaximiseButton | CSkinDlg::kMinimiseButton, 21, 30);
    // The second call has to reuse the existing buttons: the same pointer comes back, so pointers
    // taken before it remain usable.
    EXPECT_EQ(dialog.captionButton(CSkinDlg::kCloseIndex), close);
    EXPECT_EQ(close->y(), 3);
    // The new height of 30 goes into the vertical position alone. The button keeps the height it
    // was created with.
    EXPECT_EQ(close->height(), 21);
}

TEST(SkinDialog, CaptionButtonsMaximiseRestoreAndClose)
{
    FramedDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetCaptionButtons(CSkinDlg::kCloseButton | CSkinDlg::kMaximiseButton, 21, 21);
    dialog.show();
    dialog.captionButton(CSkinDlg::kMaximiseIndex)->click();
    EXPECT_TRUE(dialog.maximised());
    // isHidden() reports an explicit hide and not whether the widget can be seen on the screen, so
    // it shows which of the two buttons the dialog has switched off.
    EXPECT_TRUE(dialog.captionButton(CSkinDlg::kMaximiseIndex)->isHidden());
    EXPECT_FALSE(dialog.captionButton(CSkinDlg::kRestoreIndex)->isHidden());
    dialog.captionButton(CSkinDlg::kRestoreIndex)->click();
    EXPECT_FALSE(dialog.maximised());
    EXPECT_FALSE(dialog.captionButton(CSkinDlg::kMaximiseIndex)->isHidden());
    dialog.captionButton(CSkinDlg::kCloseIndex)->click();
    // Closing through the caption ends the dialog with IDCLOSE, which callers can tell apart from
    // a cancel.
    EXPECT_EQ(dialog.result(), IDCLOSE);
}

TEST(SkinDialog, KeepsItsFirstSizeAsTheSmallestAndOpensWhereItWasSaved)
{
    QWidget parent;
    parent.setGeometry(200, 150, 800, 600);
    parent.show();
    // A negative x means that no position was saved, and the dialog is then centred on its parent.
    // The origin is a valid saved position and must not be taken for an empty one.
    for (const QPoint saved : {QPoint(-1, 5), QPoint(0, 0)}) {
        FramedDialog dialog(&parent);
        // The position is handed over before Create(), and the dialog is expected to stand there
        // as soon as Create() returns.
        dialog.SetSavedPosition(saved);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.minimumSize(), dialog.initialSize());
        if (saved.x() < 0)
            EXPECT_LE(
                (dialog.geometry().center() - parent.frameGeometry().center()).manhattanLength(),
                2);
        else
            EXPECT_EQ(dialog.pos(), QPoint(0, 0));
        // Qt holds a resize to the minimum size, so asking for 10 by 10 leaves the dialog at the
        // size it was created with.
        dialog.resize(10, 10);
        EXPECT_EQ(dialog.size(), dialog.initialSize());
    }
}

TEST(SkinButton, ChoosesAStateThatHasPicturesAndShiftsTheTextOnlyWhenPressedIsOne)
{
    QWidget parent;
    parent.resize(300, 100);
    CSkinButton onlyNormal(&parent);
    CSkinButton full(&parent);
    for (CSkinButton* button : {&onlyNormal, &full}) {
        button->setGeometry(10, 10, 120, 28);
        button->setText(u"Apply"_qs);
    }
    fillButtonStates(onlyNormal, {CSkinButton::kNormal});
    fillButtonStates(full, {CSkinButton::kNormal, CSkinButton::kPressed, CSkinButton::kDisabled,
                            CSkinButton::kHover});
    EXPECT_EQ(full.GetHeight(), 28);
    // A button without pictures has no height to report, and 0 is the answer its callers must be
    // ready for.
    EXPECT_EQ(CSkinButton().GetHeight(), 0);

    // Without a pressed picture the state falls back to normal, and the text rectangle follows the
    // state really shown. The label therefore stays put while the button is down.
    onlyNormal.setDown(true);
    EXPECT_EQ(onlyNormal.CurrentState(), CSkinButton::kNormal);
    EXPECT_EQ(onlyNormal.TextRect(onlyNormal.CurrentState()),
              onlyNormal.TextRect(CSkinButton::kNormal));
    full.setDown(true);
    EXPECT_EQ(full.CurrentState(), CSkinButton::kPressed);
    // Only the pressed state moves the text, by 4 pixels right and 4 down, with the rectangle's
    // size unchanged.
    EXPECT_EQ(full.TextRect(CSkinButton::kPressed),
              full.TextRect(CSkinButton::kNormal).translated(4, 4));
    full.setDown(false);

    full.m_hover = 1;
    EXPECT_EQ(full.CurrentState(), CSkinButton::kHover);
    onlyNormal.setDown(false);
    onlyNormal.m_hover = 1;
    // Asking for the state has a side effect here: with no hover picture to show, CurrentState()
    // also clears the hover flag. The next check depends on this call having come first.
    EXPECT_EQ(onlyNormal.CurrentState(), CSkinButton::kNormal);
    EXPECT_EQ(onlyNormal.m_hover, 0);
    full.setEnabled(false);
    // Disabled follows the same rule as the others: it is reported where it has a picture, and the
    // button with normal pictures alone falls back to normal.
    EXPECT_EQ(full.CurrentState(), CSkinButton::kDisabled);
    onlyNormal.setEnabled(false);
    EXPECT_EQ(onlyNormal.CurrentState(), CSkinButton::kNormal);
    // A forced state outranks the real one, so even a disabled button shows hover until the
    // forcing is taken back below.
    full.SetForcedState(true, CSkinButton::kHover);
    EXPECT_EQ(full.CurrentState(), CSkinButton::kHover);

    // The normal look is its pictures: left cap, middle, right cap.
    full.SetForcedState(false, 0);
    full.setEnabled(true);
    const QImage shot = shotOf(full);
    // The first probe lies in the left cap at half height, the second near the top of the middle
    // piece, away from the centred label.
    EXPECT_TRUE(colourIs(shot, {3, 14}, 0x3060c0));
    EXPECT_TRUE(colourIs(shot, {20, 3}, 0x3060c0));
}

TEST(SkinButton, TellsItsParentOfThePointerAndAnswersTheSkinMessages)
{
    CSkinButton button;
    fillButtonStates(button, {CSkinButton::kNormal, CSkinButton::kHover});
    // The spy has to exist before the events are sent, since it records just what is emitted after
    // its construction.
    QSignalSpy notices(&button, &CSkinButton::notified);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    // sendEvent() delivers at once, so the flag can be checked on the next line without an event
    // loop or a real pointer.
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.m_hover, 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.m_hover, 0);
    // This is an assertion that ends the test, because the lines below index both notices.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0][0].toInt(), CSkinButton::kPointerEntered);
    EXPECT_EQ(notices[1][0].toInt(), CSkinButton::kPointerLeft);

    button.m_hidePrefix = 1;
    // The message clears the flag that hides the hotkey's prefix, so a button can be told from
    // outside to start showing it.
    ostrel::sendSkinMessage(&button, syncdialogs::SkinButtonShowHotkeyMessage(), 0, 0);
    EXPECT_EQ(button.m_hidePrefix, 0);

    // Group 1 answers 2 even to the foreign group 5. Group 2 answers 1 to its own kind and 0 to
    // group 3. Group 0 answers 0 although the asker is 0 as well, so equal numbers alone do not
    // make an agreement.
    const struct
    {
        std::int32_t group;
        std::int32_t asker;
        std::int64_t answer;
    } enquiries[] = {{1, 5, 2}, {2, 2, 1}, {2, 3, 0}, {0, 0, 0}};
    for (const auto& enquiry : enquiries) {
        button.m_dragGroup = enquiry.group;
        EXPECT_EQ(ostrel::sendSkinMessage(&button, syncdialogs::SkinButtonEnquiryMessage(), 0,
                                          enquiry.asker),
                  enquiry.answer)
            << enquiry.group << " asked by " << enquiry.asker;
    }
}

namespace {

/// A row of draggable buttons in a shown window.
class DragRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 600, 80);
        for (int at = 0; at < 5; ++at) {
            auto button = std::make_unique<CSkinButton>(&window);
            // The buttons start at x = 10, 120, 230, 340 and 450 and are 100 wide, which leaves
            // gaps of 10 between them. The clip test below relies on these places.
            button->setGeometry(10 + at * 110, 20, 100, 28);
            button->setText(QString::number(at + 1));
            button->m_dragGroup = 2;
            fillButtonStates(*button, {CSkinButton::kNormal, CSkinButton::kDisabled});
            buttons.push_back(std::move(button));
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // As Qt reports it, a move names no button of its own and tells what is pressed through
    // `held`, while press and release name the left one. A release passes no held buttons, since
    // that state is the one after the event.
    static void send(QWidget* to, QEvent::Type type, QPoint local, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(local), QPointF(to->mapToGlobal(local)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(to, &event);
    }

    /// Presses in the middle of `from` and moves by `first`; once that started a drag, moves
    /// over the middle of `onto`. Then releases.
    void drag(CSkinButton& from, QPoint first, QWidget& onto)
    {
        const QPoint start(50, 14);
        send(&from, QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(&from, QEvent::MouseMove, start + first, Qt::LeftButton);
        // The flag has to be read between the first move and the release, because the release ends
        // the drag.
        dragStarted = from.IsDragging();
        QPoint end = start + first;
        if (dragStarted) {
            // The events keep going to the dragged button, so the middle of the target is
            // converted through global coordinates into that button's own.
            end = from.mapFromGlobal(onto.mapToGlobal(QPoint(50, 14)));
            send(&from, QEvent::MouseMove, end, Qt::LeftButton);
        }
        send(&from, QEvent::MouseButtonRelease, end, Qt::NoButton);
    }

    // The vector of buttons stays in its order of creation. What a drag changes is the geometry,
    // so the labels are read after sorting by x.
    QStringList order() const
    {
        std::vector<const CSkinButton*> sorted;
        for (const auto& button : buttons)
            sorted.push_back(button.get());
        std::ranges::sort(sorted, {}, [](const CSkinButton* button) { return button->x(); });
        QStringList texts;
        for (const CSkinButton* button : sorted)
            texts << button->text();
        return texts;
    }

    QWidget window;
    // Each button is owned here and is also a child of the window. Members are destroyed in
    // reverse order, so the buttons go first and detach themselves from the window; declared the
    // other way round, the window would delete them before their owners do.
    std::vector<std::unique_ptr<CSkinButton>> buttons;
    bool dragStarted = false;
};

} // namespace

TEST_F(DragRow, StartsOnlyBeyondThreePixelsAndExchangesWithAButtonThatAgrees)
{
    // A distance of exactly 3 pixels is still a click, and the first one that drags is 4.
    drag(*buttons[0], {3, 0}, *buttons[1]);
    EXPECT_FALSE(dragStarted);
    EXPECT_EQ(order(), (QStringList{"1", "2", "3", "4", "5"}));

    // The target's group now differs from the dragged button's 2. The drag itself starts, but the
    // drop is refused and nothing moves.
    buttons[1]->m_dragGroup = 3;
    drag(*buttons[0], {4, 0}, *buttons[1]);
    EXPECT_TRUE(dragStarted);
    EXPECT_FALSE(buttons[0]->IsDragging());
    EXPECT_EQ(buttons[0]->CurrentState(), CSkinButton::kNormal);
    EXPECT_EQ(order(), (QStringList{"1", "2", "3", "4", "5"}));

    buttons[1]->m_dragGroup = CSkinButton::kOpenGroup;
    // The vertical distance counts as well: 4 pixels down are enough to start.
    drag(*buttons[0], {0, 4}, *buttons[1]);
    EXPECT_EQ(order(), (QStringList{"2", "1", "3", "4", "5"}));
    // An exchange swaps places only and leaves the size alone.
    EXPECT_EQ(buttons[0]->size(), QSize(100, 28));
}

TEST_F(DragRow, ADropOnAListedButtonMovesPastTheButtonsBetween)
{
    // The buttons share this list through a pointer to it. It holds plain pointers, and ownership
    // stays with the fixture.
    std::vector<CSkinButton*> siblings;
    for (const auto& button : buttons) {
        siblings.push_back(button.get());
        button->m_siblings = &siblings;
    }
    drag(*buttons[0], {10, 0}, *buttons[3]);
    // With a list the drop inserts instead of exchanging: button 1 takes the fourth place, and 2,
    // 3 and 4 each move one to the left. An exchange would have given 4, 2, 3, 1, 5.
    EXPECT_EQ(order(), (QStringList{"2", "3", "4", "1", "5"}));
    // The drag reorders the shared list too, so it keeps agreeing with what is on the screen.
    EXPECT_EQ(siblings[3], buttons[0].get());
}

TEST_F(DragRow, ThePointerIsHeldInsideTheClipRectangleAndTheDropLandsThere)
{
    // The area ends inside the third button: a drag towards the fifth stops at that edge.
    const QRect area(window.mapToGlobal(QPoint(0, 0)), QSize(300, 80));
    // The rectangle is in global coordinates, like the pointer it limits.
    buttons[0]->m_clipRect = area;
    const QPoint start(50, 14);
    send(buttons[0].get(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(buttons[0].get(), QEvent::MouseMove, start + QPoint(10, 0), Qt::LeftButton);
    ASSERT_TRUE(buttons[0]->IsDragging());
    const QPoint overFifth = buttons[0]->mapFromGlobal(buttons[4]->mapToGlobal(start));
    send(buttons[0].get(), QEvent::MouseMove, overFifth, Qt::LeftButton);
    // The button moves the real pointer back. Its x is cut to the last column of the area, 299
    // from the window's left, while its y already lies inside and stays.
    EXPECT_EQ(QCursor::pos(), QPoint(area.right(), buttons[4]->mapToGlobal(start).y()));
    // The release still carries the point over the fifth button. The drop must go by the held
    // position, which lies in the third button, spanning 230 to 329.
    send(buttons[0].get(), QEvent::MouseButtonRelease, overFifth, Qt::NoButton);
    EXPECT_EQ(order(), (QStringList{"3", "2", "1", "4", "5"}));
}

TEST(SkinProgressBar, ShowsThePercentageOfItsRange)
{
    CSkinProgressCtrl bar;
    // The percentage is the distance from the lower bound over the range: (-20 + 50) * 100 / 100 =
    // 30. A range of 0 gives 0 instead of a division by zero, and a position beyond the range is
    // not cut, so 150 stays 150.
    const struct
    {
        std::int32_t lower;
        std::int32_t range;
        std::int32_t position;
        int percentage;
    } cases[] = {{-50, 100, -20, 30}, {0, 0, 40, 0}, {0, 200, 50, 25}, {0, 100, 150, 150}};
    for (const auto& c : cases) {
        bar.m_lowerBound = c.lower;
        bar.m_range = c.range;
        bar.m_position = c.position;
        EXPECT_EQ(bar.Percentage(), c.percentage) << c.lower << " " << c.range << " " << c.position;
    }
    bar.resize(200, 20);
    // The last case left the position at 150 percent, and the bar's rectangle follows it past the
    // widget's right side.
    EXPECT_GT(bar.BarRect().width(), bar.width());
    bar.m_vertical = 1;
    bar.m_position = 50;
    // A vertical bar grows from the bottom: half of the 20 pixels is 10, so the rectangle starts
    // at y = 10.
    EXPECT_EQ(bar.BarRect(), QRect(0, 10, 200, 10));
}

TEST(SkinProgressBar, RevealsItsBarPictureOrFillsItsColourAndDrawsTheTextUpToAHundred)
{
    CSkinProgressCtrl bar;
    bar.resize(200, 20);
    bar.m_position = 30;
    bar.m_pictures = 1;
    bar.m_backgroundPicture.LoadFromResource(skinModule(), picture::kProgressBackground);
    bar.m_barPicture.LoadFromResource(skinModule(), picture::kProgressBar);
    QImage shot = shotOf(bar);
    // At 30 percent of 200 pixels, x = 30 lies within the bar and x = 100 beyond it, where the
    // background picture has to show.
    EXPECT_GT(qGreen(colourAt(shot, 30, 10)), qRed(colourAt(shot, 30, 10)) + 60);
    EXPECT_TRUE(colourIs(shot, {100, 10}, 0xf0f0f0));

    bar.m_pictures = 0;
    // The colour members hold red in the lowest byte, the reverse of QRgb. So 0x0000C0 appears as
    // 0xC00000, and the 0xFF0000 of the lower frame line as 0x0000FF.
    bar.m_barColour = 0x0000C0;
    bar.m_frameTopLeft = 0x00FF00;
    bar.m_frameBottomRight = 0xFF0000;
    shot = shotOf(bar);
    EXPECT_TRUE(colourIs(shot, {30, 10}, 0xC00000));
    EXPECT_TRUE(colourIs(shot, {100, 10}, 0xFFFFFF));
    EXPECT_TRUE(colourIs(shot, {100, 0}, 0x00FF00));
    EXPECT_TRUE(colourIs(shot, {100, 19}, 0x0000FF));

    // Looks for one pixel of the exact text colour around the middle. Rows 0, 1, 18 and 19 are
    // left out because the upper frame line has the same green and would be taken for text.
    const auto hasTextColour = [&] {
        const QImage text = shotOf(bar);
        for (int x = 80; x < 120; ++x)
            for (int y = 2; y < 18; ++y)
                if (colourAt(text, x, y) == 0x00FF00)
                    return true;
        return false;
    };
    bar.m_showPercentage = 1;
    bar.m_percentageColour = 0x00FF00;
    EXPECT_TRUE(hasTextColour());
    // 101 is the first whole percentage beyond the limit: the bar is still drawn, but its text is
    // left out.
    bar.m_position = 101;
    EXPECT_FALSE(hasTextColour());
}

TEST(SkinMessageBox, SplitsItsTextAtLineFeedsKeepingATrailingOneWithTheLastLine)
{
    // A line feed at the very end opens no new line but stays attached to the last one, so a lone
    // "\\n" is one line holding it. Empty text still gives one empty line and not an empty list.
    const struct
    {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"one\ntwo\nthree", {"one", "two", "three"}},
        {"one\ntwo\n", {"one", "two\n"}},
        {"", {""}},
        {"\n", {"\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSkinMessageBox::SplitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(SkinMessageBox, LaysOutItsButtonsIconAndTextAndAnswersTheButtonPressed)
{
    FramedDialog opener;
    ASSERT_TRUE(opener.Create());
    opener.SetCaptionButtons(CSkinDlg::kCloseButton, 21, 21);

    // The handler is set up first, because SkinMessageBox() does not return until the box has been
    // answered.
    support::whenModal<CSkinMessageBox>([](CSkinMessageBox& box) {
        const int centre = box.width() / 2;
        EXPECT_EQ(box.windowTitle(), u"Question"_qs);
        ASSERT_NE(box.button(0), nullptr);
        ASSERT_NE(box.button(1), nullptr);
        EXPECT_EQ(box.button(2), nullptr);
        EXPECT_EQ(box.button(0)->text(), u"Yes"_qs);
        // The two buttons leave 5 pixels on either side of the centre. QRect::right() is the last
        // column inside the rectangle, hence the + 1.
        EXPECT_EQ(box.button(0)->geometry().right() + 1, centre - 5);
        EXPECT_EQ(box.button(1)->x(), centre + 5);
        EXPECT_EQ(box.button(1)->height(), 28);
        ASSERT_NE(box.iconStatic(), nullptr);
        EXPECT_EQ(box.textStatic()->text(), u"Keep <b>both</b>?\nSecond line"_qs);
        // Plain text keeps the tags visible as written; rich text would turn them into bold type
        // and lose them.
        EXPECT_EQ(box.textStatic()->textFormat(), Qt::PlainText);
        EXPECT_EQ(box.textStatic()->x(), box.iconStatic()->x() + 32 + 10);
        // The close button takes the opener's skin.
        EXPECT_EQ(box.captionButton(CSkinDlg::kCloseIndex)->GetHeight(), 21);
        box.button(1)->click();
    });
    // 0x24 joins the Windows bits for Yes and No, 0x04, with the question icon, 0x20. The second
    // button is therefore No.
    EXPECT_EQ(opener.SkinMessageBox(u"Keep <b>both</b>?\nSecond line"_qs, u"Question"_qs, 0x24),
              IDNO);

    // Without icon bits the width still leaves the icon's room; without a button skin the
    // buttons have no height; the close button answers IDCLOSE.
    opener.fillsMessageBoxButtons = false;
    support::whenModal<CSkinMessageBox>([](CSkinMessageBox& box) {
        EXPECT_EQ(box.iconStatic(), nullptr);
        // The sum is room for the icon, three buttons of 100, the two side edges and four gaps of
        // 10: 32 + 300 + 12 + 40 = 384. Three buttons are counted although this box has one.
        EXPECT_EQ(box.width(), 32 + 3 * 100 + 6 + 6 + 4 * 10);
        ASSERT_NE(box.button(0), nullptr);
        EXPECT_EQ(box.button(0)->height(), 0);
        // A single button is centred, so it starts half its width of 100 to the left of the
        // middle.
        EXPECT_EQ(box.button(0)->x(), box.width() / 2 - 50);
        box.captionButton(CSkinDlg::kCloseIndex)->click();
    });
    EXPECT_EQ(opener.SkinMessageBox(u"Short"_qs, u"Note"_qs, 0), IDCLOSE);
}

TEST(SkinMessageBox, AnOpenerWithoutATopEdgeShowsTheSystemBox)
{
    FramedDialog opener;
    ASSERT_TRUE(opener.Create());
    // The top edge decides whether the skinned box can be used. With it destroyed, the call falls
    // back to a QMessageBox.
    opener.m_frame[CSkinData::kTop].Destroy();
    support::whenModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.text(), u"Retry?"_qs);
        box.button(QMessageBox::Retry)->click();
    });
    // 0x05 asks for Retry and Cancel. The button pressed in Qt's box is translated back into the
    // Windows id that callers expect.
    EXPECT_EQ(opener.SkinMessageBox(u"Retry?"_qs, u"Copy"_qs, 0x05), IDRETRY);

    // A box without an opener is the system's too.
    CSkinMessageBox alone(nullptr);
    alone.SetText(u"Alone"_qs);
    // 0x01 asks for OK and Cancel.
    alone.SetType(0x01);
    support::whenModal<QMessageBox>(
        [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); });
    EXPECT_EQ(alone.DoModal(), IDCANCEL);
}
