// The skinned push-button behaviour, on stock buttons of a dialog's kind.

#include "skinfixture.h"

#include "ostrel/skin/buttonimpl.h"

#include "support/wait.h"

#include <QPushButton>
#include <QTest>

#include <vector>

using namespace ostrel;
using namespace ostreltest;

namespace {

// The whole definition is one ARGB colour. The top byte is alpha, so 0x00000000 gives a skin that
// paints nothing visible.
struct FlatSkinDef
{
    std::uint32_t colour = 0xFF336699;
};

// Needs no pictures: Validate declares the skin valid by itself and Draw fills the whole area with
// the defined colour. The tests therefore depend on the button behaviour and not on a theme.
class FlatSkin : public CZeltBaseSkinImpl<FlatSkin, FlatSkinDef>
{
public:
    void Validate() override { m_validity = kValid; }
    void Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height) override
    {
        graphics->painter().fillRect(0, 0, width, height, QColor::fromRgba(m_SkinDef.colour));
    }
};

// The least that makes the button template usable. Painting is passed on to paintButton, and
// SizeToContent does nothing, so each button keeps the geometry that add() gave it.
class FlatButton : public CZeltButtonImpl<FlatSkin>
{
public:
    void SizeToContent() override {}

protected:
    void OnPaint(QPaintEvent* event) override { paintButton(event); }
};

/// Collects the commands that reach a parent.
class Parent : public QWidget
{
public:
    std::vector<std::uint64_t> commands;

protected:
    // Messages arrive as a custom event type. The wParam of a WM_COMMAND is kept, which for these
    // buttons is the control id. Other messages are swallowed as handled, and ordinary events go
    // on to QWidget.
    bool event(QEvent* event) override
    {
        if (event->type() == platform::MessageEvent::eventType()) {
            auto* message = static_cast<platform::MessageEvent*>(event);
            if (message->message() == WM_COMMAND)
                commands.push_back(message->wParam());
            return true;
        }
        return QWidget::event(event);
    }
};

// The members are destroyed in reverse order: the button objects first, then the skin they point
// to, then the parent with its widgets. The objects so detach while their widgets still exist.
class Buttons : public SkinTest
{
protected:
    /// A stock button of that style, skinned.
    FlatButton& add(std::uint32_t id, std::uint32_t style)
    {
        auto* widget = new QPushButton(&parent);
        // Rows are 30 apart and buttons 24 high, so that no button covers another and takes its
        // clicks.
        widget->setGeometry(0, 30 * int(buttons.size()), 80, 24);
        // Id and style go on before the button object attaches, so it finds them in place.
        setControlId(widget, id);
        setWindowStyle(widget, style);
        // Held by pointer, so a reference returned earlier stays valid when the vector grows.
        auto& button = buttons.emplace_back(std::make_unique<FlatButton>());
        button->SubclassWindow(widget);
        button->SetSkin(&skin);
        return *button;
    }
    // Commands are posted rather than delivered at once, so a test must call this before it looks
    // at parent.commands.
    void settle() { support::processPendingEvents(); }

    Parent parent;
    FlatSkin skin;
    std::vector<std::unique_ptr<FlatButton>> buttons;
};

constexpr std::uint32_t kPush = 0x50010000;
constexpr std::uint32_t kAutoCheckBox = 0x50010003;
constexpr std::uint32_t kAutoRadio = 0x50000009;
constexpr std::uint32_t kGroup = 0x00020000;

} // namespace

TEST_F(Buttons, AClickPostsOneCommandAndAReleaseOutsideNone)
{
    FlatButton& button = add(0x1234, kPush);
    QWidget* widget = button.GetHWND();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    ASSERT_EQ(parent.commands, std::vector<std::uint64_t>{0x1234});

    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(10, 10));
    // Masked, because the state also carries the check value in its low bits.
    EXPECT_EQ(button.GetState() & FlatButton::kPushed, FlatButton::kPushed);
    // The button is 80 wide, so x = 200 lies outside it and the press is given up: the pushed bit
    // clears without a command.
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(200, 10));
    settle();
    EXPECT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(button.GetState() & FlatButton::kPushed, 0u);

    // As the window system sends a double click: press, release, double click, release.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const QPoint at(10, 10);
        // The last but one argument names the buttons still held after the event, which is none
        // for a release.
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QCoreApplication::sendEvent(widget, &event);
    }
    settle();
    // One command from the first click, then one for each of the two press and release pairs,
    // where the double click counts as a press: 1 + 2 = 3.
    EXPECT_EQ(parent.commands.size(), 3u) << "the double click is a second click";
}

TEST_F(Buttons, SpacePostsTheCommandAndOtherKeysReachTheButton)
{
    FlatButton& button = add(7, kAutoCheckBox);
    QWidget* widget = button.GetHWND();
    QTest::keyClick(widget, Qt::Key_Space);
    settle();
    EXPECT_EQ(parent.commands, std::vector<std::uint64_t>{7});
    EXPECT_EQ(button.GetCheck(), FlatButton::kChecked);
    QTest::keyClick(widget, Qt::Key_A);
    settle();
    EXPECT_EQ(parent.commands.size(), 1u);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.GetCheck(), 0u) << "an automatic check box toggles";
}

TEST_F(Buttons, CheckingAnAutomaticRadioUnchecksTheRestOfItsGroup)
{
    // A group begins at a button with kGroup and runs up to the next one that has it. The first
    // three buttons form one group and the fourth stands alone, so it keeps its check.
    FlatButton& first = add(1, kAutoRadio | kGroup);
    FlatButton& second = add(2, kAutoRadio);
    FlatButton& third = add(3, kAutoRadio);
    FlatButton& other = add(4, kAutoRadio | kGroup);
    first.SetCheck(FlatButton::kChecked);
    other.SetCheck(FlatButton::kChecked);
    QTest::mouseClick(third.GetHWND(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(third.GetCheck(), FlatButton::kChecked);
    EXPECT_EQ(first.GetCheck(), 0u);
    EXPECT_EQ(second.GetCheck(), 0u);
    EXPECT_EQ(other.GetCheck(), FlatButton::kChecked) << "another group";
    EXPECT_EQ(third.GetState() & 0x3, third.GetCheck());
}

TEST_F(Buttons, DetachingGivesTheWidgetBackUnlessAnotherAttachedOnTop)
{
    FlatButton& button = add(1, kPush);
    QWidget* widget = button.GetHWND();
    // Overwrites the entry made on attaching with a value that is easy to recognise. The second
    // object finds 42, must put it back when it detaches, and the forced detach at the end must
    // leave it alone.
    widget->setProperty(kWindowObjectProperty, 42);
    FlatButton fresh;
    EXPECT_FALSE(button.SubclassWindow(widget)) << "already attached";
    EXPECT_TRUE(fresh.SubclassWindow(widget));
    // An unforced detach is refused while another object is attached on top, and the button keeps
    // its widget. Once the upper one has gone, passing true detaches it.
    EXPECT_EQ(button.UnsubclassWindow(false), nullptr);
    EXPECT_EQ(button.GetHWND(), widget);
    EXPECT_EQ(fresh.UnsubclassWindow(false), widget);
    EXPECT_EQ(button.UnsubclassWindow(true), widget);
    EXPECT_EQ(widget->property(kWindowObjectProperty).toInt(), 42) << "the value before it";
}

TEST_F(Buttons, ADeletedButtonLeavesItsWidgetWorking)
{
    FlatButton& button = add(9, kPush);
    QWidget* widget = button.GetHWND();
    button.SetTooltip(QStringLiteral("Nine"));
    // Destroys only the button object, as the widget belongs to the parent. The click, repaint and
    // tooltip request then run through the paths the object had served, and the stock button left
    // behind posts no command.
    buttons.clear();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    widget->repaint();
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(widget, &help);
    settle();
    EXPECT_TRUE(parent.commands.empty());
    EXPECT_FALSE(widget->property(kWindowObjectProperty).value<void*>());
}

TEST_F(Buttons, AButtonPaintsItsParentsBufferUnderItsTransparentParts)
{
    // The parent's skin paints solid grey and the button's skin is fully transparent. Pixel (40,
    // 10) lies inside the 80 × 24 button, so grey there can only have come from the parent's
    // picture.
    class ParentSkin : public CZeltBaseSkinImpl<ParentSkin, FlatSkinDef>
    {
    public:
        void Validate() override { m_validity = kValid; }
        void Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height) override
        {
            graphics->painter().fillRect(0, 0, width, height, QColor(0x37, 0x37, 0x37));
        }
    } parentSkin;
    class Window : public CZeltWindowImpl<ParentSkin>
    {
    } window;
    parent.resize(100, 100);
    window.SubclassWindow(&parent);
    window.SetSkin(&parentSkin);
    skin.SetSkinDef({0x00000000});
    FlatButton& button = add(1, kPush);
    const QImage shown = parent.grab().toImage();
    EXPECT_EQ(shown.pixel(40, 10) & 0xFFFFFF, 0x373737u);
    EXPECT_FALSE(button.GetBackBuffer().isNull());
    // The window object is local but the parent belongs to the fixture and outlives it, so it is
    // detached by hand here.
    window.UnsubclassWindow(true);
}
