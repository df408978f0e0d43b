/*
 * Tests what the Qell style draws and answers for its own element numbers and option types, and
 * that its style sheet comes and goes with it. Most drawing tests render an option onto an image
 * and compare it exactly with a second image, on which the expected picture is placed by hand.
 * Each table of cases pairs option flags with the picture that must win, so the order of
 * precedence can be read from it.
 */
#include "looks/gallery/pages/samples.h"
#include "looks/styles/styletest.h"
#include "styleapi/qell.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>

using namespace qell;

namespace looks {
namespace {

class Qell : public StyleTest
{
protected:
    // Installed while the fixture is constructed, so the style is in force before a test creates
    // its widgets.
    QStyle& m_style = install(kStyleKey);
};

TEST_F(Qell, AHoveredDayWinsOverItsMarks)
{
    QPushButton day;
    // Sets all the marks at once, so the colour found below shows which rule of the sheet
    // prevails.
    with(&day, {{kThemeRole, "calendar.day"},
                {"inMonth", "true"},
                {"hoverEnabled", "1"},
                {"currentDate", "true"},
                {"hasActions", "1"}});
    day.resize(20, 18);
    EXPECT_EQ(day.grab().toImage().pixelColor(10, 8), QColor(130, 200, 255));
}

TEST_F(Qell, TheSaveButtonShowsAnIconWhenDisabledToo)
{
    // Renders a save button with the given role. Comparing it with an empty role, in the same
    // enabled state and with the same text, leaves the role as the sole cause of a difference.
    const auto picture = [](const char* role, bool enabled) {
        QPushButton button("Save");
        with(&button, {{kThemeRole, "genericControl"}, {kButtonRole, role}, {"enabled", enabled}});
        return button.grab().toImage();
    };
    EXPECT_NE(picture("calendarEditor.save", true), picture("", true));
    EXPECT_NE(picture("calendarEditor.save", false), picture("", false));
}

TEST_F(Qell, AnswersEachOfItsStandardPixmapNumbersWithItsOwnPicture)
{
    const std::pair<QStyle::StandardPixmap, const char*> pictures[] = {
        {QStyle::SP_TitleBarMenuButton, ":/captionbar/Images/button_harvane.png"},
        {SP_ConnectionBluetooth, ":/generic/Images/icon_bluetooth.png"},
        {SP_ConnectionUsb, ":/generic/Images/icon_usb.png"},
        {SP_ConnectionInfrared, ":/generic/Images/icon_infrared.png"},
        {SP_ConnectionWireless, ":/generic/Images/icon_wireless.png"},
        {SP_TrayDisconnected, ":/tray/Images/icon_tray_disconnected.png"},
        {SP_TrayConnected, ":/tray/Images/icon_tray_connected.png"},
        {SP_TrayUnsupported, ":/tray/Images/icon_tray_unsupported.png"},
        {SP_TrayWeb, ":/tray/Images/icon_web.png"},
        {SP_TrayWebsite, ":/tray/Images/icon_website.png"},
        {SP_CaptionClose, ":/captionbar/Images/menu_close.png"},
        {SP_CaptionMinimize, ":/captionbar/Images/menu_minimize.png"},
        {SP_DragLinkCursor, ":/generic/Images/cursor_draglink.png"},
    };
    for (const auto& [number, path] : pictures) {
        const QImage expected = QPixmap(path).toImage();
        // Without this, a missing picture would compare equal to an empty answer from the style
        // and the case would pass.
        ASSERT_FALSE(expected.isNull()) << path;
        EXPECT_EQ(m_style.standardPixmap(number).toImage(), expected) << path;
    }
}

TEST_F(Qell, ThePhoneSelectorShowsThePhonesOwnPictureElseTheDeviceAsConnectedOrNot)
{
    QPixmap own(20, 30);
    own.fill(Qt::red);
    const QPixmap normal(":/phoneselector/Images/device_normal.png");
    const QPixmap dimmed(":/phoneselector/Images/device_dimmed.png");
    // If the two device pictures were alike, the cases below could not tell connected from
    // disconnected.
    ASSERT_NE(normal.toImage(), dimmed.toImage());
    struct Case
    {
        bool phoneShown;
        bool hasPhoneImage;
        QPixmap expected;
    };
    // The phone's own picture wins whether or not the phone is shown; `phoneShown` matters just
    // when there is none.
    for (const Case& test : {Case{false, false, dimmed}, Case{true, false, normal},
                             Case{false, true, own}, Case{true, true, own}}) {
        QStyleOptionPhoneSelector option;
        option.rect = QRect(0, 0, 156, 233);
        option.phoneShown = test.phoneShown;
        option.hasPhoneImage = test.hasPhoneImage;
        // Set in all four cases, so the flag has to decide and not whether the pixmap is null.
        option.phoneImage = own;
        const QImage drawn = paintOn({156, 233}, [&](QPainter* painter) {
            m_style.drawControl(CE_PhoneSelectorDevice, &option, painter);
        });
        EXPECT_EQ(drawn,
                  paintOn({156, 233},
                          [&](QPainter* painter) { painter->drawPixmap(44, 38, test.expected); }))
            << "shown " << test.phoneShown << ", own picture " << test.hasPhoneImage;
    }
}

TEST_F(Qell, AnApplicationItemWearsTheDownloadBadgeBeforeTheUpdateBadge)
{
    struct Case
    {
        bool downloadable;
        bool updateAvailable;
        const char* badge;
    };
    // The first case has both flags set and so settles the precedence; the last expects an
    // untouched image.
    for (const Case& test : {Case{true, true, ":/generic/Images/icon_status_download.png"},
                             Case{true, false, ":/generic/Images/icon_status_download.png"},
                             Case{false, true, ":/generic/Images/icon_status_update.png"},
                             Case{false, false, nullptr}}) {
        // Without an icon only the badge is drawn, against the item's last row and column.
        QStyleOptionApplicationListViewItem option;
        option.rect = QRect(0, 0, 55, 55);
        option.downloadable = test.downloadable;
        option.updateAvailable = test.updateAvailable;
        const QImage drawn = paintOn({55, 55}, [&](QPainter* painter) {
            m_style.drawControl(CE_ApplicationListItem, &option, painter);
        });
        EXPECT_EQ(drawn, paintOn({55, 55},
                                 [&](QPainter* painter) {
                                     if (!test.badge)
                                         return;
                                     const QPixmap badge(test.badge);
                                     // The badge stops short of the last row and column: one 16
                                     // pixels wide would cover columns 38 to 53 of 0 to 54.
                                     painter->drawPixmap(54 - badge.width(), 54 - badge.height(),
                                                         badge);
                                 }))
            << "downloadable " << test.downloadable << ", update " << test.updateAvailable;
    }
}

TEST_F(Qell, ACheckListRowShowsItsCheckBoxPressedWhileItHasTheFocus)
{
    struct Case
    {
        bool checked;
        bool focused;
        const char* picture;
    };
    for (const Case& test : {Case{true, false, ":/generic/Images/checkbox_checked_up.png"},
                             Case{false, false, ":/generic/Images/checkbox_off_up.png"},
                             Case{true, true, ":/generic/Images/checkbox_checked_down.png"},
                             Case{false, true, ":/generic/Images/checkbox_off_down.png"}}) {
        // A row without texts shows only its check box, in the middle of the first 30 pixels.
        QStyleOptionCheckListRow row;
        row.rect = QRect(0, 0, 200, 30);
        row.checked = test.checked;
        // Sets or clears the one flag and leaves the rest of the state alone.
        row.state.setFlag(QStyle::State_HasFocus, test.focused);
        const QImage drawn = paintOn({200, 30}, [&](QPainter* painter) {
            m_style.drawControl(CE_CheckListRow, &row, painter);
        });
        const QPixmap check(test.picture);
        // A box 20 wide leaves 10 to spare and is drawn at (5, 2). Both offsets come from the
        // width, with the vertical one half of the horizontal, rounded down.
        const int spare = 30 - check.width();
        EXPECT_EQ(drawn, paintOn({200, 30},
                                 [&](QPainter* painter) {
                                     painter->drawPixmap(spare / 2, spare / 4, check);
                                 }))
            << test.picture;
    }
}

TEST_F(Qell, AnswersItsCustomSizesAndTheLinkOfACheckListRow)
{
    QStyleOptionCheckListRow row;
    row.rect = QRect(0, 0, 200, 30);
    // Without a link text the rectangle is empty but still has a position.
    EXPECT_EQ(m_style.subElementRect(SE_CheckListRowLink, &row), QRect(99, 3, 0, 0));
    // The width of 200 is kept, while the height of 5 is raised to 30, or to 40 once there is a
    // sub text.
    EXPECT_EQ(m_style.sizeFromContents(CT_CheckListRow, &row, {200, 5}), QSize(200, 30));
    row.subText = "more";
    EXPECT_EQ(m_style.sizeFromContents(CT_CheckListRow, &row, {200, 5}), QSize(200, 40));
}

/// The relative luminance of a colour, as contrast ratios between colours are reckoned.
double luminance(const QColor& colour)
{
    // Undoes the gamma curve of a channel between 0 and 1: a straight line for very dark values, a
    // power curve above. 0 stays 0 and 1 stays 1.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has a luminance of 1 and black of 0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
           + 0.0722 * linear(colour.blueF());
}

// Gives the same ratio whichever colour comes first. It runs from 1 for equal luminances to 1.05 /
// 0.05 = 21 for black on white.
double contrast(const QColor& one, const QColor& other)
{
    // The list form of std::minmax returns values; the two-argument form would return
    // references to the two temporaries, gone by the next line.
    const auto [darker, lighter] = std::minmax({luminance(one), luminance(other)});
    return (lighter + 0.05) / (darker + 0.05);
}

TEST_F(Qell, TheSystemMenuGlyphsStandOutOnTheMenu)
{
    // The background of the menus of role "genericMenu".
    const QColor menu(252, 252, 252);
    const int size = m_style.pixelMetric(QStyle::PM_SmallIconSize);
    for (const auto glyph : {SP_CaptionMinimize, SP_CaptionClose}) {
        // As the menu draws an entry's icon.
        const QPixmap icon = QIcon(m_style.standardPixmap(glyph)).pixmap(size);
        const QImage onMenu = paintOn({size, size}, [&](QPainter* painter) {
            // The menu's colour goes underneath first, so translucent pixels of the glyph are
            // judged as blended, the way they are seen.
            painter->fillRect(0, 0, size, size, menu);
            painter->drawPixmap(0, 0, icon);
        });
        // Starts at the ratio of a colour with itself, which is what an invisible glyph would
        // score.
        double strongest = 1;
        for (int y = 0; y < onMenu.height(); ++y)
            for (int x = 0; x < onMenu.width(); ++x)
                strongest = std::max(strongest, contrast(onMenu.pixelColor(x, y), menu));
        // One pixel of the glyph has to reach 4.5, so faint edges do no harm. On this background a
        // black pixel would reach about 20.
        EXPECT_GE(strongest, 4.5) << "glyph " << std::hex << quint32(glyph);
    }
}

TEST_F(Qell, AnOptionOfTheWrongKindDrawsNothing)
{
    // A plain option lacks the fields that these three elements need, so the style has to check
    // the option's type before reading them.
    QStyleOption option;
    option.rect = QRect(0, 0, 100, 100);
    const QImage image = paintOn({100, 100}, [&](QPainter* painter) {
        for (const auto element : {CE_PhoneSelectorDevice, CE_ApplicationListItem, CE_CheckListRow})
            m_style.drawControl(element, &option, painter);
    });
    // An empty callback gives the untouched canvas to compare with.
    EXPECT_EQ(image, paintOn({100, 100}, [](QPainter*) {}));
}

TEST_F(Qell, ATipHoldsItsTextInTheSheetsPaddingAndBorderAlone)
{
    // 12 and 12 across, 14 above and 17 below, and a border of 2 around, give or take the pixels
    // that the label adds; the first tip as much as one shown again.
    const QSize first = tipFrame(u"Calendar"_qs);
    // Across, 12 + 12 + 2 + 2 makes 28; down, 14 + 17 + 2 + 2 makes 35.
    EXPECT_NEAR(first.width(), 28, 5);
    EXPECT_NEAR(first.height(), 35, 2);
    EXPECT_EQ(tipFrame(u"Calendar"_qs), first);
}

TEST_F(Qell, TakesItsSheetAwayWhenReplaced)
{
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    // Lets pending events run while the style is still in use, to show that none of them takes the
    // sheet away too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    install("TreskStyle");
    // Events run once more before the check, so a removal that was put off until then counts as
    // well.
    QCoreApplication::processEvents();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

} // namespace
} // namespace looks
