// Themes as a user chooses them: colours, cached pictures across a change, a picture that is
// missing, and no theme at all.

#include "skinfixture.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/frame/captionbutton.h"
#include "ostrel/skin/resourcemanager.h"
#include "ostrel/skin/zeltbitmap.h"

#include "platform/resources/resourcemodule.h"
#include "support/screenshot.h"

#include <QWidget>

using namespace ostrel;
using namespace ostreltest;

using Themes = SkinTest;

// Compares module handles to tell themes apart: the same handle means the same theme, so a new
// choice has to give a new handle, and a choice that differs only in letter case has to give the
// old one.
TEST_F(Themes, TheUsersThemeWinsOverTheMachinesAndGivesItsColours)
{
    const ModuleHandle installed = Ostrel_GetCommonZRG();
    ASSERT_NE(installed, nullptr);
    EXPECT_TRUE(installed->fileName().endsWith(QStringLiteral("Ostrel_Kavrel.zrg")));

    ASSERT_TRUE(chooseTheme(QStringLiteral("TestFlat")));
    const ModuleHandle flat = Ostrel_GetCommonZRG();
    // The colours below say something about TestFlat only if the installed theme has been left
    // behind, so an equal handle ends the test here.
    ASSERT_NE(flat, installed);
    const struct
    {
        // A COLORREF holds its bytes as 0x00BBGGRR, so 0x000080FF is red 255, green 128, blue 0. A
        // result of 0 is also what a request without a theme gives.
        std::uint32_t id;
        COLORREF colour;
    } cases[] = {{600, 0x000080FF}, {601, 0x000000FF}, {602, 0x0000000C},
                 {603, 0x000080FF}, {604, 0},          {699, 0}};
    for (const auto& test : cases)
        EXPECT_EQ(HarvaneLoadColor(nullptr, test.id), test.colour) << test.id;

    ASSERT_TRUE(chooseTheme(QStringLiteral("testflat")));
    EXPECT_EQ(Ostrel_GetCommonZRG(), flat) << "a name in another letter case is the same theme";
}

TEST_F(Themes, PicturesCachedFromTheFirstThemeStayValidAfterAChange)
{
    ASSERT_TRUE(chooseTheme(QStringLiteral("TestFlat")));
    const ModuleHandle flat = Ostrel_GetCommonZRG();
    CZeltBitmap* first = nullptr;
    ASSERT_TRUE(CZeltResourceManager::LoadBitmapW(&first, flat, 32502, 0));

    ASSERT_TRUE(chooseTheme(QStringLiteral("TestSecond")));
    const ModuleHandle second = Ostrel_GetCommonZRG();
    ASSERT_NE(second, flat);
    // Red 10, green 20, blue 30. The null module now answers from the second theme, while the
    // picture loaded before the change keeps its pixels and its width.
    EXPECT_EQ(HarvaneLoadColor(nullptr, 600), 0x001E140Au);
    EXPECT_EQ(first->GetPixel(5, 5), 0x102030u);
    EXPECT_EQ(first->GetWidth(), 30);

    CZeltBitmap* fromSecond = nullptr;
    ASSERT_TRUE(CZeltResourceManager::LoadBitmapW(&fromSecond, second, 32502, 0));
    // Both themes have a picture 32502, so the module has to count as well as the number when a
    // cached picture is looked up.
    EXPECT_NE(fromSecond, first);
    EXPECT_EQ(fromSecond->GetWidth(), 24);
    // The first theme's module is still there to load from.
    CZeltBitmap* again = nullptr;
    ASSERT_TRUE(CZeltResourceManager::LoadBitmapW(&again, flat, 32503, 0));
    EXPECT_EQ(again->GetPixel(5, 5), 0x203040u);
    // Each of the three successful loads is paired with one unload, which takes the address of the
    // pointer.
    for (CZeltBitmap** slot : {&first, &fromSecond, &again})
        EXPECT_TRUE(CZeltResourceManager::UnloadBitmap(slot));
}

TEST_F(Themes, AMissingPicturePaintsThePlaceholder)
{
    ASSERT_TRUE(chooseTheme(QStringLiteral("TestMissing")));
    QWidget parent;
    parent.resize(100, 40);
    CZeltCaptionButtonCtrl close;
    QWidget* button = close.Create(&parent, CZeltCaptionButtonCtrl::kClose, QPoint(0, 0));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(close.SkinIsValid());
    EXPECT_EQ(button->size(), QSize(0, 0)) << "no picture gives it no size";
    // Without a picture the button has no area, and nothing could be painted or grabbed until it
    // is given one.
    button->resize(20, 20);
    support::screenshot(parent, QStringLiteral("ostrel-placeholder"));
    const QImage shown = button->grab().toImage();
    const QRgb pen = parent.palette().color(QPalette::WindowText).rgb();
    EXPECT_EQ(shown.pixel(0, 0), pen) << "the outline";
    EXPECT_EQ(shown.pixel(10, 10), pen) << "the diagonal";
    // In the 20 by 20 button this point lies off the border, off x = y and off x + y = 19, so a
    // solid box would fail here.
    EXPECT_NE(shown.pixel(15, 2), pen);

    // A second button of the same theme does find its picture: one missing picture makes only its
    // own control invalid.
    CZeltCaptionButtonCtrl minimize;
    minimize.Create(&parent, CZeltCaptionButtonCtrl::kMinimize, QPoint(0, 0));
    EXPECT_TRUE(minimize.SkinIsValid());
}

TEST_F(Themes, WithoutAThemeHandlesAreNullAndColoursBlack)
{
    // True says only that the choice was made. That no such theme can be loaded shows first in the
    // null handle.
    ASSERT_TRUE(chooseTheme(QStringLiteral("NoSuchTheme")));
    EXPECT_EQ(Ostrel_GetCommonZRG(), nullptr);
    EXPECT_EQ(Ostrel_GetCommonZRG(), nullptr) << "and each request tries again";
    EXPECT_EQ(HarvaneLoadColor(nullptr, 600), 0u);
    EXPECT_TRUE(Ostrel_LoadBitmap(32502).isNull());
    // The failed requests must leave nothing behind that keeps a theme chosen later from loading.
    ASSERT_TRUE(chooseTheme(QStringLiteral("TestFlat")));
    EXPECT_EQ(Ostrel_LoadBitmap(32502).size(), QSize(30, 20));
}
