/*
 * Tests the Corvix style through the widgets, metrics and pixels that an application would see.
 * The fixture installs the style before a test body runs; tests then polish or grab real widgets,
 * or fill a style option by hand and draw it onto an image. Expected pictures are loaded from the
 * theme's own resources, and drawing is judged by sampling single pixels next to the edges that
 * matter.
 */
#include "looks/gallery/pages/pages.h"
#include "looks/gallery/pages/samples.h"
#include "looks/styles/styletest.h"
#include "styleapi/corvix.h"
#include "styleapi/stepbaroption.h"

#include <QtWidgets>

using namespace corvix;

namespace looks {
namespace {

class Corvix : public StyleTest
{
protected:
    // Loads by way of QPixmap, so the picture goes through the same conversion as the icon pixmaps
    // it is compared with. Image comparison is exact, so a different pixel format could make equal
    // pictures differ.
    static QImage themeImage(const QString& name)
    {
        return QPixmap(":/CorvixThemes/CorvixTheme/" + name).toImage();
    }

    // Being a member initializer, this installs the style anew for every test, after the StyleTest
    // part is built and before the body runs.
    QStyle& m_style = install(kStyleKey);
};

TEST_F(Corvix, ATipHoldsItsTextInTheSheetsPaddingAndBorderAlone)
{
    // 2 all round and a border of 1, give or take the pixels that the label adds.
    const QSize frame = tipFrame(u"Contacts"_qs);
    // Padding and border add up to 3 on a side, hence 6 for two opposite sides.
    EXPECT_NEAR(frame.width(), 6, 3);
    EXPECT_NEAR(frame.height(), 6, 2);
}

TEST_F(Corvix, AWellKnownCaptionBecomesAnIcon)
{
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"&Save", "", "Save", "but_save_32"},
        {"Open", "", "Open", "but_browse_32"},
        {"Ring", "callButton", "Ring", "but_call_32"},
    };
    for (const auto& [text, objectName, accessibleName, image] : cases) {
        QPushButton button(text);
        button.setObjectName(objectName);
        // Polishing normally waits until a widget is first shown; this forces it, and the caption
        // is replaced during it.
        button.ensurePolished();
        const QString path = QString("icons/") + image;
        EXPECT_EQ(button.text(), "");
        // The caption lives on as the accessible name, without the mnemonic's ampersand: "&Save"
        // becomes "Save".
        EXPECT_EQ(button.accessibleName(), accessibleName);
        EXPECT_EQ(button.icon().pixmap(32).toImage(), themeImage(path + ".png"));
        // The disabled picture must be the theme's own "_dim" file, not a greyed copy that Qt
        // would derive from the normal one.
        EXPECT_EQ(button.icon().pixmap(32, QIcon::Disabled).toImage(),
                  themeImage(path + "_dim.png"));
    }
}

TEST_F(Corvix, SomeButtonsKeepTheirText)
{
    QPushButton unknown("Something else");
    QToolButton close;
    close.setText("Close");
    QAction action("Print");
    QToolButton withAction;
    // The button takes its text and icon from the action, which is why the icon is looked for on
    // the action below.
    withAction.setDefaultAction(&action);
    for (QAbstractButton* button : QList<QAbstractButton*>{&unknown, &close, &withAction}) {
        button->ensurePolished();
        EXPECT_FALSE(button->text().isEmpty());
    }
    EXPECT_TRUE(unknown.icon().isNull());
    EXPECT_TRUE(close.icon().isNull());
    EXPECT_FALSE(action.icon().isNull());
    EXPECT_EQ(unknown.property(kThemeRole), "default");
}

TEST_F(Corvix, BarsSizeThemselvesAndTheirButtons)
{
    const std::tuple<const char*, int, int> bars[] = {{"dialog.frame.bottom", 53, 52},
                                                      {"pluginview.frame.bottom", 63, 62}};
    for (const auto& [role, height, side] : bars) {
        auto* button = new QPushButton("OK");
        QFrame* bar = with(new QFrame, {{kThemeRole, role}, {"frameShape", QFrame::StyledPanel}});
        QWidget window;
        // The null child is a stretch that pushes the button to the right. The layouts hand bar
        // and button over to the window, which deletes them.
        column({row({nullptr, button}, bar, 9)}, &window);
        // Grabbing polishes the widgets and runs the layouts, so the sizes read below are final.
        window.grab();
        EXPECT_EQ(bar->height(), height);
        EXPECT_EQ(button->size(), QSize(side, side));
        EXPECT_EQ(button->iconSize(), QSize(32, 32));
    }
}

TEST_F(Corvix, StyleRolesChooseButtonSizes)
{
    // The longer role must win over the one it starts with: with ".first" the size is 150 by 25,
    // without it 22 by 22. An unknown role gets 52 by 52.
    const std::pair<const char*, QSize> cases[] = {
        {"mainWindow.navigation.button.first", {150, 25}},
        {"mainWindow.navigation.button", {22, 22}},
        {"videoEditor.button.player.single", {26, 26}},
        {"videoEditor.button.player", {34, 26}},
        {"other", {52, 52}},
    };
    for (const auto& [role, size] : cases) {
        QPushButton button;
        button.setProperty(kStyleRole, role);
        EXPECT_EQ(button.sizeHint(), size) << role;
    }
}

// With an application style sheet set, Qt wraps the style in one of its own. Metrics, fonts and
// pixmaps with custom numbers must still be answered through that wrapper.
TEST_F(Corvix, CustomNumbersPassThroughTheSheetWrapper)
{
    EXPECT_EQ(m_style.pixelMetric(PM_NavigationButtonHeight), 22);
    EXPECT_EQ(m_style.pixelMetric(QStyle::PM_TitleBarHeight), 29);
    EXPECT_TRUE(qApp->property(kCustomWidgets).toStringList().contains("CStepProgressBar"));
    ASSERT_TRUE(themeStyle(m_style));
    EXPECT_STREQ(themeStyle(m_style)->metaObject()->className(), "CCorvixStyle");

    const std::optional<QFont> font = themeFont(m_style, SH_BoldFont);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->bold() && !font->italic());
    EXPECT_EQ(QFontInfo(*font).family(), "Roboto");

    QStyleOption option;
    option.rect = QRect(0, 0, 30, 20);
    // Walks the custom numbers from first to last without a gap, so a picture that goes missing is
    // noticed, as is one that appears for the three exceptions.
    for (quint32 number = SP_Splash; number <= SP_ListModeSelected; ++number) {
        const bool unanswered =
            number == SP_AboutBackground || number == SP_Restore || number == SP_ButtonIconForText;
        EXPECT_EQ(m_style.standardPixmap(QStyle::StandardPixmap(number), &option).isNull(),
                  unanswered)
            << number - QStyle::SP_CustomBase;
    }
    EXPECT_EQ(m_style.standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage(),
              themeImage("guides/gw_warning_32.png"));
}

TEST_F(Corvix, WindowsAndMenusLoseTheirCorners)
{
    QWidget window;
    window.resize(100, 40);
    QStyleOption option;
    option.initFrom(&window);
    QStyleHintReturnMask mask;
    ASSERT_TRUE(m_style.styleHint(QStyle::SH_WindowFrame_Mask, &option, &window, &mask));
    EXPECT_FALSE(mask.region.contains(QPoint(0, 0)));
    // The corner cut must end within the first three pixels of the top row.
    EXPECT_TRUE(mask.region.contains(QPoint(3, 0)));

    QMenu menu;
    menu.addAction("Item");
    menu.show();
    // What the mask leaves out must be four separate rectangles, one for each corner. As (1, 0) is
    // still inside, the cut is one pixel wide in the top row.
    EXPECT_EQ((QRegion(menu.rect()) - menu.mask()).rectCount(), 4);
    EXPECT_TRUE(menu.mask().contains(QPoint(1, 0)));
}

TEST_F(Corvix, ADialogHasADarkCaption)
{
    EXPECT_EQ(createPage(kStyleKey)->grab().toImage().pixelColor(300, 4), QColor(55, 55, 55));
}

TEST_F(Corvix, OnlyTheStepOptionGetsMarks)
{
    // Finds the marks by their colours: a white pixel followed by a light grey one. It takes the
    // base option type, so both kinds of option are drawn by the same call.
    const auto marksOf = [&](QStyleOptionProgressBar& option) {
        option.rect = QRect(0, 0, 200, 12);
        option.maximum = option.progress = 4;
        const QImage image = paintOn({200, 12}, [&](QPainter* painter) {
            m_style.drawControl(CE_StepProgressBar, &option, painter);
        });
        QList<int> marks;
        // Stops one short of the last column, because the test also reads the pixel to the right.
        for (int x = 0; x < 199; ++x) {
            if (image.pixelColor(x, 5) == Qt::white
                && image.pixelColor(x + 1, 5) == QColor(200, 200, 200))
                marks.append(x);
        }
        return marks;
    };
    styleapi::StepBarOption steps;
    steps.stepCount = 4;
    // Four steps across 200 pixels are 50 wide each, so a mark starts on the last pixel before 50,
    // 100 and 150. The end of the bar has none.
    EXPECT_EQ(marksOf(steps), QList<int>({49, 99, 149}));
    QStyleOptionProgressBar plain;
    EXPECT_TRUE(marksOf(plain).isEmpty());
}

TEST_F(Corvix, TheZoomHandleStaysBetweenItsIcons)
{
    QSlider slider(Qt::Horizontal);
    slider.setProperty(kStyleRole, "slider.zoom");
    // Gives the handle's left edge for a slider of the given width, with positions running from 0
    // to 100. At a width of 90 it may travel from 14 to 63, which is 49 pixels.
    const auto handleLeft = [&](int width, int position) {
        QStyleOptionSlider option;
        option.rect = QRect(0, 0, width, 17);
        option.maximum = 100;
        option.sliderPosition = position;
        return m_style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider)
            .left();
    };
    EXPECT_EQ(handleLeft(90, 0), 14);
    EXPECT_EQ(handleLeft(90, 100), 63);
    EXPECT_EQ(handleLeft(10, 50), 14) << "a slider as narrow as its handle has no travel";
}

TEST_F(Corvix, TheThumbnailShadowStaysOutside)
{
    QStyleOption option;
    option.rect = QRect(10, 10, 20, 20);
    const QImage image = paintOn({40, 40}, [&](QPainter* painter) {
        m_style.drawPrimitive(PE_ThumbnailShadow, &option, painter);
    });
    // The rectangle covers columns 10 to 29, so 29 is the last one inside and must stay clear, and
    // 30 is the first one outside.
    EXPECT_EQ(image.pixelColor(29, 20).alpha(), 0);
    EXPECT_GT(image.pixelColor(30, 20).alpha(), 0);
}

} // namespace
} // namespace looks
