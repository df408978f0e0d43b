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
    QStyle& m_style = install(kStyleKey);
};

TEST_F(Qell, AHoveredDayWinsOverItsMarks)
{
    QPushButton day;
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
    const auto picture = [](const char* role, bool enabled) {
        QPushButton button("Save");
        with(&button, {{kThemeRole, "genericControl"}, {kButtonRole, role}, {"enabled", enabled}});
        return button.grab().toImage();
    };
    EXPECT_NE(picture("calendarEditor.save", true), picture("", true));
    EXPECT_NE(picture("calendarEditor.save", false), picture("", false));
}

TEST_F(Qell, AnswersItsCustomNumbers)
{
    for (quint32 number = SP_ConnectionBluetooth; number <= SP_DragLinkCursor; ++number)
        EXPECT_FALSE(m_style.standardPixmap(QStyle::StandardPixmap(number)).isNull());
    EXPECT_EQ(m_style.standardPixmap(SP_ConnectionInfrared).toImage(),
              QPixmap(":/generic/Images/icon_infrared.png").toImage());

    QStyleOptionCheckListRow row;
    row.rect = QRect(0, 0, 200, 30);
    EXPECT_EQ(m_style.subElementRect(SE_CheckListRowLink, &row), QRect(99, 3, 0, 0));
    EXPECT_EQ(m_style.sizeFromContents(CT_CheckListRow, &row, {200, 5}), QSize(200, 30));
    row.subText = "more";
    EXPECT_EQ(m_style.sizeFromContents(CT_CheckListRow, &row, {200, 5}), QSize(200, 40));
}

/// The relative luminance of a colour, as contrast ratios between colours are reckoned.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
           + 0.0722 * linear(colour.blueF());
}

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
            painter->fillRect(0, 0, size, size, menu);
            painter->drawPixmap(0, 0, icon);
        });
        double strongest = 1;
        for (int y = 0; y < onMenu.height(); ++y)
            for (int x = 0; x < onMenu.width(); ++x)
                strongest = std::max(strongest, contrast(onMenu.pixelColor(x, y), menu));
        EXPECT_GE(strongest, 4.5) << "glyph " << std::hex << quint32(glyph);
    }
}

TEST_F(Qell, AnOptionOfTheWrongKindDrawsNothing)
{
    QStyleOption option;
    option.rect = QRect(0, 0, 100, 100);
    const QImage image = paintOn({100, 100}, [&](QPainter* painter) {
        for (const auto element : {CE_PhoneSelectorDevice, CE_ApplicationListItem, CE_CheckListRow})
            m_style.drawControl(element, &option, painter);
    });
    EXPECT_EQ(image, paintOn({100, 100}, [](QPainter*) {}));
}

TEST_F(Qell, TakesItsSheetAwayWhenReplaced)
{
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    install("TreskStyle");
    QCoreApplication::processEvents();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

} // namespace
} // namespace looks
