// The skinned dialog base on a template of a test language library: conversion, texts, the
// button row, the combo box wrapper, help topics, the layout keeper and the system menu.

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/base/kavreldialog.h"

#include "ostrel/controls/staticctrl.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/skin/skinmessages.h"
#include "ostrel/skin/zeltwindow.h"
#include "platform/registry.h"
#include "platform/resources/menu.h"
#include "platform/resources/resourcemodule.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

using namespace syncdialogs;

namespace {

// Names the template in the test language library and also the string there that holds the title
// "Test Settings". The help topic test derives its numbers from it too.
constexpr std::uint32_t kTemplate = 20516;

// Registers the template's controls the way a real dialog does, so the tests can look at the
// result through GetDlgItem once Create has run. Before Create there is no window and combo is
// bound to nothing; only what needs no window, such as colours, fonts and the help topic, can be
// asked of it then.
class TestDialog : public CKavrelDialog
{
public:
    explicit TestDialog(std::uint32_t templateId = kTemplate)
        : CKavrelDialog(templateId, nullptr)
    {}

    // Public so that a test can drive the wrapper that RegisterControls ties to control 1004.
    CKavrelComboBoxCtrl combo;
    int registrations = 0;

protected:
    void RegisterControls() override
    {
        ++registrations;
        // The second argument picks the text colour: with 6 the label ends up with the colour
        // GetTextColour(6) gives, white under the test theme.
        AddStaticText(1001, 6);
        AddStaticText(1006, 0);
        AddCheckButton(1002);
        // The flag leaves the text for later: the control stays unconverted, with the template's
        // text, until SetSkinnedControlText is called for it.
        AddCheckButton(1007, true);
        AddRadioButton(1003);
        AddComboBox(1004, combo);
        // The wizard row: 12323 is Back, 12324 is Next, 12325 shares Next's place, 2 is Cancel and
        // 9 is Help. The row tests rely on these ids.
        AddButton(12323, 9000);
        AddButton(12324, 9002);
        AddButton(12325, 9004);
        AddButton(2, 9006);
        AddButton(9, 9016);
        // Registering an absent control must not make Create fail. Tests use the same id to see
        // that calls on a missing control return 0.
        AddButton(4711, 9000); // not in the template
    }
};

// Looks beside the test executable, so the result does not depend on the working directory the
// tests are started from.
const platform::ResourceModule* testModule(const char* name)
{
    return platform::ResourceModule::load(QCoreApplication::applicationDirPath() + u'/'
                                          + QString::fromLatin1(name));
}

// Tells whether a skin object has taken the widget over. A null widget counts as not attached, and
// so does one without the property, since an empty QVariant yields a null pointer.
bool attached(const QWidget* widget)
{
    return widget && widget->property(ostrel::kWindowObjectProperty).value<void*>() != nullptr;
}

// Check boxes, radio buttons and push buttons all go through QAbstractButton; whatever else is
// passed has to be a QLabel, because the second cast is used without a test.
QString textOf(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return qobject_cast<const QLabel*>(widget)->text();
}

// A test whose outcome depends on the system version writes its own value before it makes the
// dialog.
void setSystemVersion(const QString& version)
{
    platform::Registry::machine().setValue(u"Software\\Kavrel"_qs, u"SystemVersion"_qs, version);
}

// Gives each test an environment with the test language and theme libraries, installed globally
// because the dialogs are not handed one. Tests make their dialogs inside the test body, so these
// are gone before TearDown takes the environment away.
class KavrelDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        environment.SetResourceLibraries(testModule("SyncDialogsTest_eng.zrl"),
                                         testModule("SyncDialogsTest_Kavrel.zrg"));
        // A library that failed to load stops here. The test body is then skipped, instead of
        // failing later on texts and colours that could not be found.
        ASSERT_TRUE(environment.GetLanguageLibrary());
        ASSERT_TRUE(environment.GetThemeLibrary());
        SetEnvironmentControl(&environment);
    }
    // The global pointer refers to a member of the fixture, so it is cleared before the fixture is
    // destroyed.
    void TearDown() override { SetEnvironmentControl(nullptr); }

    syncmodel::CEnvironmentControl environment;
};

} // namespace

TEST_F(KavrelDialogTest, ConvertsRegisteredControlsWithTheirLanguageTexts)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    QDialog* window = dialog.window();
    EXPECT_EQ(window->windowTitle(), u"Test Settings"_qs);

    EXPECT_EQ(textOf(dialog.GetDlgItem(1001)), u"Label text"_qs);
    EXPECT_TRUE(attached(dialog.GetDlgItem(1001)));
    // A static text without a string of its id is emptied; a radio button too, and stays plain.
    EXPECT_EQ(textOf(dialog.GetDlgItem(1006)), QString());
    EXPECT_EQ(textOf(dialog.GetDlgItem(1003)), QString());
    EXPECT_FALSE(attached(dialog.GetDlgItem(1003)));
    EXPECT_EQ(textOf(dialog.GetDlgItem(1002)), u"Check text"_qs);
    EXPECT_TRUE(attached(dialog.GetDlgItem(1002)));

    // A check button with its text set later keeps the template's text until it gets one.
    EXPECT_EQ(textOf(dialog.GetDlgItem(1007)), u"later check"_qs);
    EXPECT_FALSE(attached(dialog.GetDlgItem(1007)));
    // Giving the text is also what converts the control: before this call 1007 had no skin object,
    // after it there is one.
    EXPECT_EQ(dialog.SetSkinnedControlText(1007, u"Now"_qs), 1);
    EXPECT_EQ(textOf(dialog.GetDlgItem(1007)), u"Now"_qs);
    EXPECT_TRUE(attached(dialog.GetDlgItem(1007)));

    EXPECT_EQ(dialog.SetButtonText(12324, 0), 1);
    EXPECT_EQ(textOf(dialog.GetDlgItem(12324)), u"Next"_qs);
    // These setters report a missing control with 0 and a change with 1, so a caller can try an id
    // that only some templates have.
    EXPECT_EQ(dialog.SetButtonText(4711, 0), 0);
    EXPECT_EQ(dialog.SetSkinnedControlText(0, u"x"_qs), 0);
    EXPECT_EQ(dialog.SetControlText(1006, u"Free"_qs), 1);
    EXPECT_EQ(dialog.SetControlText(4711, u"x"_qs), 0);
    EXPECT_EQ(dialog.EnableDlgItem(4711, false), 0);
    EXPECT_EQ(dialog.ShowDlgItem(1006, false), 1);
    // The window was never shown, so isVisible would be false for every control. isVisibleTo asks
    // whether the control would appear if the window did.
    EXPECT_FALSE(dialog.GetDlgItem(1006)->isVisibleTo(window));
}

TEST_F(KavrelDialogTest, ReturnThatNoControlTakesPressesAShownOk)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    QDialog* window = dialog.window();
    window->show();
    QTest::keyClick(window, Qt::Key_Return);
    // Lets anything the key press may have posted run first; otherwise the unchanged result would
    // prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->result(), 0) << "no OK button, nothing to press";

    // Added after Create and never registered, so the button can only be found by its control id
    // at the time of the key press. It needs its own show because its parent is already visible.
    auto* ok = new QPushButton(u"OK"_qs, window);
    ostrel::setControlId(ok, IDOK);
    ok->show();
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(support::waitUntil([&] { return window->result() == IDOK; }));
}

TEST_F(KavrelDialogTest, ThemeStringsGiveTheColoursOfSlotsAndFonts)
{
    TestDialog dialog;
    // Colours are numbers with red in the lowest byte: 0x0080FF is red FF, green 80, blue 00,
    // which GetThemeColourText writes as FF8000. Slots 29 and -1 give 0, which is also the value
    // of black.
    EXPECT_EQ(dialog.GetThemeColour(0), 0x0080FFu);
    EXPECT_EQ(dialog.GetThemeColour(2), 0x030201u);
    EXPECT_EQ(dialog.GetThemeColour(22), 0x0A142Cu);
    EXPECT_EQ(dialog.GetThemeColour(28), 0xFFFFFFu);
    EXPECT_EQ(dialog.GetThemeColour(29), 0u);
    EXPECT_EQ(dialog.GetThemeColour(-1), 0u);
    // Red, green and blue, in that order.
    EXPECT_EQ(dialog.GetThemeColourText(0), u"FF8000"_qs);
    EXPECT_EQ(dialog.GetThemeColourText(22), u"2C140A"_qs);
    EXPECT_EQ(dialog.GetTextColour(0), 0x0080FFu);
    EXPECT_EQ(dialog.GetTextColour(3), 0x030201u);
    EXPECT_EQ(dialog.GetTextColour(6), 0xFFFFFFu);
    EXPECT_EQ(dialog.GetTextColour(7), 0x0A142Cu);
    EXPECT_EQ(dialog.GetFontObject(2)->pixelSize(), 16);
    EXPECT_EQ(dialog.GetFontObject(1)->weight(), QFont::Bold);
    // The setter returns the colour it replaces, here the theme's C0C0C0 for slot 5.
    EXPECT_EQ(dialog.SetThemeColour(5, 0x123456), 0xC0C0C0u);
    EXPECT_EQ(dialog.GetThemeColour(5), 0x123456u);

    ASSERT_TRUE(dialog.Create());
    // The property holds a bare void pointer, so it is first taken back to QObject and only then
    // cast dynamically. A control of another kind gives null and fails the assertion below.
    auto* label = dynamic_cast<ostrel::CZeltStaticCtrl*>(static_cast<QObject*>(
        dialog.GetDlgItem(1001)->property(ostrel::kWindowObjectProperty).value<void*>()));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetTextColor(), 0xFFFFFFu);
}

TEST_F(KavrelDialogTest, WizardButtonsSitInTheBottomRow)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const QWidget* window = dialog.window();
    const int width = window->width();
    const int height = window->height();
    const QWidget* cancel = dialog.GetDlgItem(2);
    const QWidget* next = dialog.GetDlgItem(12324);
    const QWidget* back = dialog.GetDlgItem(12323);
    // QRect::right() is the last pixel inside, so one is added to get the edge. In a window 400
    // wide Cancel would end at 380, and Next would end 5 pixels left of where Cancel begins.
    EXPECT_EQ(cancel->geometry().right() + 1, width - 20);
    EXPECT_EQ(next->geometry().right() + 1, cancel->x() - 5);
    EXPECT_EQ(dialog.GetDlgItem(12325)->geometry(), next->geometry());
    EXPECT_EQ(back->geometry().right() + 1, next->x() - 5);
    EXPECT_EQ(dialog.GetDlgItem(9)->x(), 20);
    // In the frame's bottom band, centred, clear of the window's bottom edge.
    const int bandTop = height - ostrel::CZeltWindowBackgroundCtrl::kBottomBandHeight;
    for (const QWidget* button : {cancel, next, back}) {
        const int below = height - (button->geometry().bottom() + 1);
        EXPECT_GT(below, 0);
        EXPECT_NEAR(button->y() - bandTop, below, 1);
    }
    dialog.window()->show();
    EXPECT_FALSE(support::screenshot(*dialog.window(), u"syncdialogs-wizard-buttons"_qs).isNull());
}

namespace {

/// Where the bottom row's buttons, and a control placed right of Help, stand in a dialog made
/// under the given direction.
std::map<std::uint32_t, QRect> bottomRowUnder(Qt::LayoutDirection direction)
{
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    // The direction is set before the dialog exists, so the whole creation and placement run under
    // it. It belongs to the application, so the old one is put back for the tests that follow.
    QGuiApplication::setLayoutDirection(direction);
    TestDialog dialog;
    std::map<std::uint32_t, QRect> row;
    // If creation fails the map stays empty, which the caller checks for before it reads any
    // entry.
    if (dialog.Create()) {
        dialog.PlaceRightOf(dialog.window(), 9, 1006);
        for (const std::uint32_t id : {2u, 9u, 12323u, 12324u, 12325u, 1006u})
            row[id] = dialog.GetDlgItem(id)->geometry();
        // Key 0 is none of the control ids above, so it is free to carry the window's own
        // rectangle.
        row[0] = dialog.window()->rect();
    }
    QGuiApplication::setLayoutDirection(before);
    return row;
}

} // namespace

TEST_F(KavrelDialogTest, ARightToLeftBottomRowIsTheLeftToRightOneMirrored)
{
    const std::map<std::uint32_t, QRect> leftToRight = bottomRowUnder(Qt::LeftToRight);
    const std::map<std::uint32_t, QRect> rightToLeft = bottomRowUnder(Qt::RightToLeft);
    ASSERT_FALSE(leftToRight.empty());
    ASSERT_EQ(leftToRight.size(), rightToLeft.size());
    const QRect window = leftToRight.at(0);
    ASSERT_EQ(rightToLeft.at(0), window);
    // Help at the leading margin, the placed control beside it, Cancel at the trailing one.
    EXPECT_EQ(rightToLeft.at(9).right() + 1, window.width() - 20);
    EXPECT_EQ(rightToLeft.at(1006).right() + 1, rightToLeft.at(9).left() - 5);
    EXPECT_EQ(rightToLeft.at(2).left(), 20);
    // The mirror image keeps size and height and swaps the side margins: in a window 400 wide, a
    // button 80 wide at x 20 lands at x 300. Entry 0, the window itself, maps onto itself.
    for (const auto& [id, placed] : leftToRight) {
        SCOPED_TRACE(id);
        EXPECT_EQ(rightToLeft.at(id), QStyle::visualRect(Qt::RightToLeft, window, placed));
    }
}

TEST_F(KavrelDialogTest, ComboBoxWrapperMatchesExactly)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    CKavrelComboBoxCtrl& combo = dialog.combo;
    EXPECT_EQ(combo.AddString(u"Alpha"_qs), 0);
    EXPECT_EQ(combo.AddString(u"Beta"_qs), 1);
    EXPECT_EQ(combo.SelectExact(0, u"Beta"_qs), 1);
    // Case counts. A failed search returns -1 and leaves the earlier selection, index 1, in place.
    EXPECT_EQ(combo.SelectExact(0, u"beta"_qs), -1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    // "alpha" is not "Alpha", so it is appended as the third entry and selected, not matched with
    // entry 0.
    EXPECT_EQ(combo.SelectOrAdd(u"alpha"_qs), 2);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetSelectedText(), u"alpha"_qs);
    combo.SetItemData(2, 42);
    EXPECT_EQ(combo.GetItemData(2).toInt(), 42);

    // A wrapper that was never bound to a control answers as an empty list does, with no count and
    // no selection.
    CKavrelComboBoxCtrl unattached;
    EXPECT_EQ(unattached.AddString(u"x"_qs), -1);
    EXPECT_EQ(unattached.GetCount(), 0);
    EXPECT_EQ(unattached.GetCurSel(), -1);
}

TEST_F(KavrelDialogTest, HelpTopicIsTheTemplateOrHelpIdLessTheBase)
{
    TestDialog dialog;
    // The base is 19500: template 20516 gives 1016, and help id 20600 gives 1100. Setting the help
    // id to 0 changes nothing, so the topic does not fall back to the template's.
    EXPECT_EQ(dialog.helpTopic(), 1016u);
    dialog.SetHelpId(20600);
    EXPECT_EQ(dialog.helpTopic(), 1100u);
    dialog.SetHelpId(0);
    EXPECT_EQ(dialog.helpTopic(), 1100u);
    EXPECT_EQ(dialog.captionFlags(), 0x51u);
}

TEST_F(KavrelDialogTest, MissingTemplateRunsNothing)
{
    // No template has this id. Creation reports false, while the modal calls return -1, a value
    // distinct from the ids of buttons that close a dialog.
    TestDialog dialog(4711);
    EXPECT_FALSE(dialog.Create());
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.RunChildDialog(nullptr), -1);
}

TEST_F(KavrelDialogTest, LayoutIsKeptOnlyOnVistaAndSeven)
{
    // The timer id tells whether the layout keeper is at work; -1 means no timer is running. The
    // inner block ends the first dialog before the version changes.
    setSystemVersion(u"5.1.2600 Service Pack 3"_qs);
    {
        TestDialog dialog;
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.m_nTimerId, -1);
    }
    setSystemVersion(u"6.1.7601 Service Pack 1"_qs);
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_NE(dialog.m_nTimerId, -1);
    // Resized before the snapshot: nothing recorded, nothing moved back.
    EXPECT_EQ(dialog.Restore(dialog.window()), 1);
    EXPECT_EQ(dialog.m_locations.GetSize(), 0);

    QWidget* label = dialog.GetDlgItem(1001);
    const QRect placed = label->geometry();
    // Capture is called directly, so the test need not wait for the timer. Taking the snapshot
    // also ends the timer, and from then on Restore moves controls back to the recorded places.
    dialog.Capture(dialog.window());
    EXPECT_EQ(dialog.m_nTimerId, -1);
    EXPECT_GT(dialog.m_locations.GetSize(), 5);
    label->move(placed.topLeft() + QPoint(40, 40));
    dialog.Restore(dialog.window());
    EXPECT_EQ(label->geometry(), placed);
}

namespace {

/// The flags of each command's item in the system menu, after the dialog has seen it.
std::map<std::uint32_t, std::uint32_t> systemMenuOf(TestDialog& dialog)
{
    // The dialog gets a pointer to this local menu, so whatever it changes there shows in the loop
    // below. The flags have to be read after the message, not before.
    platform::MenuItem menu = dialog.m_frameCtrl.SystemMenu();
    ostrel::sendSkinMessage(dialog.window(), 0x0117, ostrel::pointerParameter(&menu),
                            std::int64_t(1) << 16);
    std::map<std::uint32_t, std::uint32_t> flags;
    for (const platform::MenuItem& item : menu.items) {
        // Separators carry no command and would only add a stray entry. Other flag bits are masked
        // out so that the expected tables can be compared exactly.
        if (!item.isSeparator())
            flags[item.id] =
                item.flags & (platform::MenuItem::Grayed | platform::MenuItem::Default);
    }
    return flags;
}

// These two bits are all that systemMenuOf lets through, so an entry of 0 means an enabled item
// that is not the default.
constexpr std::uint32_t kGreyed = platform::MenuItem::Grayed;
constexpr std::uint32_t kDefault = platform::MenuItem::Default;

} // namespace

TEST_F(KavrelDialogTest, SystemMenuOffersWhatTheStateAndCaptionButtonsAllow)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.window()->show();
    // Restore, Move, Size, Minimize, Maximize, Close.
    using Flags = std::map<std::uint32_t, std::uint32_t>;
    // Comparing whole maps also fixes the set of commands, not just their flags. Minimize and
    // Maximize are grey because the dialog has no such caption buttons, and Restore because the
    // window is in its normal state.
    EXPECT_EQ(systemMenuOf(dialog), (Flags{{0xF120, kGreyed},
                                           {0xF010, 0},
                                           {0xF000, 0},
                                           {0xF020, kGreyed},
                                           {0xF030, kGreyed},
                                           {0xF060, kDefault}}));

    TestDialog minimisable;
    // The caption flags are added before Create, while the window and its frame do not exist yet.
    minimisable.AddCaptionFlags(CKavrelDialog::Flag::CAPTION_MINIMIZE);
    ASSERT_TRUE(minimisable.Create());
    minimisable.window()->show();
    EXPECT_EQ(systemMenuOf(minimisable)[0xF020], 0u);
    minimisable.window()->showMinimized();
    // A window system may minimise with a delay, so the state is awaited before the menu is asked.
    // Once minimised, Restore takes over from Close as the default, and Move and Size go grey.
    ASSERT_TRUE(support::waitUntil([&] { return minimisable.window()->isMinimized(); }));
    EXPECT_EQ(systemMenuOf(minimisable), (Flags{{0xF120, kDefault},
                                                {0xF010, kGreyed},
                                                {0xF000, kGreyed},
                                                {0xF020, kGreyed},
                                                {0xF030, kGreyed},
                                                {0xF060, 0}}));
}
