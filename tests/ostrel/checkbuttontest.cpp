// Check buttons: the style picks check marks or radio marks, the state picks the picture, and
// the button takes the size of its text.

#include "controlfixture.h"

#include "ostrel/controls/checkbuttonctrl.h"
#include "ostrel/core/zeltlib.h"

#include "support/wait.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace ostrel;
using namespace ostreltest;

namespace {

constexpr std::uint32_t kAutoCheckBox = 0x50010003;
constexpr std::uint32_t kThreeState = 0x50010005;
constexpr std::uint32_t kAutoThreeState = 0x50010006;
constexpr std::uint32_t kAutoRadio = 0x50010009;
constexpr std::uint32_t kMultiLine = 0x2000;

// Makes check boxes and radio buttons of a given style and attaches a control to each. The tests
// then compare the colour of one pixel in the mark, since every mark picture of the test theme has
// a colour of its own.
class CheckButtons : public ControlTest
{
protected:
    CZeltCheckButtonCtrl& add(std::uint32_t style, const QString& text = QStringLiteral("Log"))
    {
        // Only type 0x9 gets a real QRadioButton. The other types get a QCheckBox, even 0x5, which
        // is drawn with radio marks: the marks come from the style and not from the widget's
        // class.
        QAbstractButton* widget =
            (style & 0xF) == 0x9 ? static_cast<QAbstractButton*>(new QRadioButton(text, &parent))
                                 : new QCheckBox(text, &parent);
        widget->setGeometry(10, 10 + 40 * int(buttons.size()), 120, 20);
        // The style must be on the widget before the control attaches, which is when it is first
        // sized and its marks are chosen.
        setWindowStyle(widget, style);
        auto& button = buttons.emplace_back(std::make_unique<CZeltCheckButtonCtrl>());
        EXPECT_TRUE(button->SubclassWindow(widget));
        return *button;
    }
    // The mark stands at the left edge and is 10 wide, so (5, 5) falls inside it. Under right to
    // left it stands at the other edge and this does not apply.
    static QRgb mark(CZeltCheckButtonCtrl& button) { return pixelOf(button.GetHWND(), {5, 5}); }

    std::vector<std::unique_ptr<CZeltCheckButtonCtrl>> buttons;
};

} // namespace

TEST_F(CheckButtons, TheStyleBitsPickCheckMarksOrRadioMarks)
{
    // Type 3 has bit 0x2 and gets check marks. Type 6 has both 0x2 and 0x4 and still gets them, so
    // 0x2 is looked at first. Type 5 has only 0x4 and gets radio marks, and type 9 has neither and
    // gets them too.
    EXPECT_EQ(mark(add(kAutoCheckBox)), shown(0x220000));
    EXPECT_EQ(mark(add(kAutoThreeState)), shown(0x220000)) << "bit 0x2 decides first";
    EXPECT_EQ(mark(add(kThreeState)), shown(0x002200)) << "bit 0x4 gives radio marks";
    EXPECT_EQ(mark(add(kAutoRadio)), shown(0x002200));
}

TEST_F(CheckButtons, EachStateHasItsPictureAndTheIndeterminateOneIsUnchecked)
{
    CZeltCheckButtonCtrl& button = add(kAutoCheckBox);
    QWidget* widget = button.GetHWND();
    // Disabled wins over hot, as the two rows with enabled false and hot true show. A check of 2
    // is drawn as unchecked, though GetCheck still returns 2.
    const struct
    {
        int check;
        bool enabled;
        bool hot;
        QRgb colour;
        ECheckButtonState state;
    } cases[] = {
        {0, true, false, 0x220000, kCheckUnchecked},
        {0, true, true, 0x330000, kCheckUncheckedHot},
        {1, true, false, 0x550000, kCheckChecked},
        {1, true, true, 0x660000, kCheckCheckedHot},
        {0, false, true, 0x110000, kCheckUncheckedDisabled},
        {1, false, true, 0x440000, kCheckCheckedDisabled},
        {2, true, false, 0x220000, kCheckUnchecked},
    };
    for (const auto& test : cases) {
        button.SetCheck(test.check);
        widget->setEnabled(test.enabled);
        // Each row starts with the pointer outside. Otherwise a hot row would leave its state to
        // the next.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
        if (test.hot) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(widget, &enter);
        }
        EXPECT_EQ(mark(button), shown(test.colour)) << test.check << test.enabled << test.hot;
        EXPECT_EQ(button.GetGraphicalState(), test.state);
        EXPECT_EQ(button.GetCheck(), test.check);
    }
}

TEST_F(CheckButtons, ARadioButtonThatTheWidgetItselfChecksShowsItAndTheOtherLetsGo)
{
    constexpr std::uint32_t kGroupStart = 0x00020000;
    CZeltCheckButtonCtrl& first = add(kAutoRadio | kGroupStart, QStringLiteral("First"));
    CZeltCheckButtonCtrl& second = add(kAutoRadio, QStringLiteral("Second"));
    first.SetCheck(1);
    EXPECT_EQ(mark(first), shown(0x005500));
    // As the arrow keys of a group, or a click made in code, check it: past the skin's hands.
    static_cast<QAbstractButton*>(second.GetHWND())->click();
    // click() makes no mouse event, so the control sees nothing to handle and has to take the
    // check from the widget. Unchecking the first is the widgets' own doing, as radio buttons with
    // one parent exclude each other.
    EXPECT_EQ(second.GetCheck(), 1);
    EXPECT_EQ(first.GetCheck(), 0);
    EXPECT_EQ(mark(second), shown(0x005500));
    EXPECT_EQ(mark(first), shown(0x002200)) << "the old choice keeps its mark";
}

TEST_F(CheckButtons, TheButtonMessagesReadAndSetTheCheckAndThePushedState)
{
    CZeltCheckButtonCtrl& button = add(kAutoCheckBox);
    QWidget* widget = button.GetHWND();
    EXPECT_EQ(sendSkinMessage(widget, BM_GETCHECK), 0);

    sendSkinMessage(widget, BM_SETCHECK, 1);
    EXPECT_EQ(sendSkinMessage(widget, BM_GETCHECK), 1);
    sendSkinMessage(widget, BM_SETSTATE, 1);
    // The pushed flag is bit 0x4 beside the check value 0x1, so the state reads 5 while
    // BM_GETCHECK returns only 1.
    EXPECT_EQ(sendSkinMessage(widget, BM_GETSTATE), 0x1 | 0x4) << "checked and pushed";
    EXPECT_EQ(sendSkinMessage(widget, BM_GETCHECK), 1) << "the pushed bit is no check state";

    sendSkinMessage(widget, BM_SETSTATE, 0);
    EXPECT_EQ(sendSkinMessage(widget, BM_GETSTATE), 0x1);
    sendSkinMessage(widget, BM_SETCHECK, 0);
    EXPECT_EQ(sendSkinMessage(widget, BM_GETSTATE), 0);
}

TEST_F(CheckButtons, AButtonTakesTheSizeOfItsTextAndFollowsItsChanges)
{
    CZeltCheckButtonCtrl& button = add(kAutoCheckBox, QStringLiteral("Keep a log"));
    QWidget* widget = button.GetHWND();
    const QFontMetrics metrics(button.GetSkin()->state(kCheckUnchecked).font());
    // Measured with the font of the unchecked state and in a rectangle too large to force a wrap,
    // which gives the size of one line. The flag leaves mnemonic ampersands out of the width.
    const QSize text = metrics
                           .boundingRect(QRect(0, 0, 9999, 9999), Qt::TextShowMnemonic,
                                         QStringLiteral("Keep a log"))
                           .size();
    // The width is the mark's 10, the text and 10 more. The height is the larger of text and mark
    // plus 2. A text of 60 × 14 would give 80 × 16.
    EXPECT_EQ(widget->size(), QSize(10 + text.width() + 10, std::max(text.height(), 10) + 2));

    parent.show();
    static_cast<QCheckBox*>(widget)->setText(QStringLiteral("Keep a log of every sync"));
    EXPECT_FALSE(button.SubclassWindow(widget)) << "attached already";
    // The new size is applied later, from the event loop, so this still reads the old width.
    const int before = widget->width();
    ASSERT_TRUE(support::waitUntil([&] { return widget->width() > before + 20; }))
        << "the text change resizes it";

    CZeltCheckButtonCtrl& wrapped =
        add(kAutoCheckBox | kMultiLine, QStringLiteral("A caption long enough to wrap onto a "
                                                       "second and a third line"));
    // Two lines and the padding fit below this limit, so a greater height means that a third line
    // was used.
    EXPECT_GT(wrapped.GetHWND()->height(), 2 * text.height() + 6);
    EXPECT_TRUE(wrapped.IsMultiLine());
}

TEST_F(CheckButtons, TheTextFollowsTheMarkInTheStatesColour)
{
    CZeltCheckButtonCtrl& button = add(kAutoCheckBox, QStringLiteral("Keep a log"));
    SolidBackground background(&parent, 0xFFFFFF);
    QWidget* widget = button.GetHWND();
    // Cuts off the first 11 columns, which hold the mark, so that only text differs from the
    // background. Columns in the copy are therefore 11 lower than in the button.
    auto textOf = [widget] {
        const QImage picture = pictureOf(widget);
        return picture.copy(11, 0, picture.width() - 11, picture.height());
    };
    // Smoothed edges of the letters mix with white and come out lighter, so the smallest green
    // value is that of the text colour itself.
    auto darkest = [](const QImage& picture) {
        int found = 255;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                found = std::min(found, qGreen(picture.pixel(x, y)));
        return found;
    };
    const QImage text = textOf();
    EXPECT_GE(partNotOf(text, 0xFFFFFF).left() + 11, 14) << "from the mark's width + 4";
    EXPECT_EQ(darkest(text), 0x50);
    widget->setEnabled(false);
    EXPECT_EQ(darkest(textOf()), 0xCE);
}

TEST_F(CheckButtons, ABoxOnAPageThatFillsItsOwnBackgroundShowsThePagesColour)
{
    // The page stands between the button and the skinned window behind it.
    SolidBackground background(&parent, 0xFFFFFF);
    auto* page = new QWidget(&parent);
    page->setGeometry(0, 0, 300, 200);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0xF0F0F0));
    page->setPalette(palette);
    page->setAutoFillBackground(true);
    auto* widget = new QCheckBox(QStringLiteral("Log"), page);
    widget->setGeometry(10, 10, 120, 20);
    setWindowStyle(widget, kAutoCheckBox);
    CZeltCheckButtonCtrl button;
    ASSERT_TRUE(button.SubclassWindow(widget));
    // Near the top right corner, clear of both mark and text, so the pixel shows only what the
    // button takes as its background.
    EXPECT_EQ(pixelOf(widget, {widget->width() - 2, 1}), 0xF0F0F0u);
}

TEST_F(CheckButtons, WithoutItsMarksAButtonDrawsThePlaceholder)
{
    // The theme has to change before the button is added, because attaching loads the pictures.
    useTheme(QStringLiteral("TestMissing"));
    CZeltCheckButtonCtrl& button = add(kAutoCheckBox);
    EXPECT_FALSE(button.SkinIsValid());
    const QImage picture = pictureOf(button.GetHWND());
    EXPECT_EQ(picture.pixel(0, 0), picture.pixel(picture.width() - 2, 0)) << "the outline";
}

TEST_F(CheckButtons, ARightToLeftWindowLaysTheButtonOutFromTheRight)
{
    layOutRightToLeft(true);
    CZeltCheckButtonCtrl& button = add(kAutoCheckBox);
    EXPECT_EQ(button.GetLayout(), CZeltCheckButtonCtrl::kRightToLeft);
    layOutRightToLeft(false);
    // The layout is read when the button is sized, so a change of direction has no effect on an
    // existing button until then.
    button.SizeToContent();
    EXPECT_EQ(button.GetLayout(), CZeltCheckButtonCtrl::kLeftToRight);
}

TEST_F(CheckButtons, UnderARightToLeftApplicationTheBoxAndTextStandAtTheRightEdge)
{
    layOutRightToLeft(true);
    SolidBackground background(&parent, 0xFFFFFF);
    CZeltCheckButtonCtrl& button = add(kAutoCheckBox);
    QWidget* widget = button.GetHWND();
    // The widget was placed at 10 with a width of 120, so its last column is 129. Under right to
    // left a resize keeps this edge and moves the left one.
    const int placedRight = 10 + 120 - 1;
    EXPECT_EQ(widget->geometry().right(), placedRight) << "sized to its text";

    // A translated text sizes the button again after the paint that shows it.
    static_cast<QAbstractButton*>(widget)->setText(QStringLiteral("Keep a log of every copy"));
    // The paint notices the new text and the events after it carry out the resize, so both are
    // needed, in this order.
    pictureOf(widget);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget->geometry().right(), placedRight) << "sized to its new text";

    const QImage picture = pictureOf(widget);
    // The mirror image of the usual point (5, 5), as width − 1 − 5 is width − 6.
    EXPECT_EQ(pixelOf(widget, {picture.width() - 6, 5}), shown(0x220000)) << "the box at the right";
    const int boxLeft = picture.width() - 11;
    const QRect text = partNotOf(picture.copy(0, 0, boxLeft, picture.height()), 0xFFFFFF);
    // The gap between text and box is a few pixels, so text that ended more than 7 columns before
    // boxLeft would have been laid out from the wrong side.
    EXPECT_GT(text.right(), boxLeft - 8) << "the text beside the box";
    EXPECT_GT(text.width(), 20);
}
