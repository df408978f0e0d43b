// The cache of skin pictures, and how pictures load: scaled, mirrored, with their masks.

#include "skinfixture.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/skin/resourcemanager.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

#include <QPainter>

using namespace ostrel;
using namespace ostreltest;

namespace {

/// The test picture: 20 × 10, opaque red on the left, half-transparent blue on the right.
constexpr std::uint32_t kPicture = 40000;

// Chooses the flat test theme and keeps its module handle, from which the tests load. Some go
// through the shared cache of CZeltResourceManager, others load a CZeltBitmap of their own.
class BitmapCache : public SkinTest
{
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a
        // null handle.
        ASSERT_TRUE(chooseTheme(QStringLiteral("TestFlat")));
        m_theme = Ostrel_GetCommonZRG();
        ASSERT_NE(m_theme, nullptr);
    }

    ModuleHandle m_theme = nullptr;
};

} // namespace

TEST_F(BitmapCache, HoldersShareOnePictureUntilTheLastGivesItBack)
{
    CZeltBitmap* a = nullptr;
    CZeltBitmap* b = nullptr;
    ASSERT_TRUE(CZeltResourceManager::LoadBitmapW(&a, m_theme, kPicture, 0));
    // The same module, id and mirror flag find the entry already there, so both slots get one
    // pointer and the count rises to 2.
    ASSERT_TRUE(CZeltResourceManager::LoadBitmapW(&b, m_theme, kPicture, 0));
    EXPECT_EQ(a, b);
    EXPECT_EQ(CZeltResourceManager::referenceCount(a), 2);
    // A slot must be null before loading. The refusal leaves the count at 2, so no reference is
    // added that nobody would give back.
    EXPECT_FALSE(CZeltResourceManager::LoadBitmapW(&a, m_theme, kPicture, 0)) << "a filled slot";
    EXPECT_EQ(CZeltResourceManager::referenceCount(a), 2);

    // Unloading sets the slot to null, so a copy of the pointer is kept to ask for the count
    // afterwards.
    CZeltBitmap* shared = a;
    EXPECT_TRUE(CZeltResourceManager::UnloadBitmap(&a));
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(CZeltResourceManager::referenceCount(shared), 1);
    EXPECT_TRUE(CZeltResourceManager::UnloadBitmap(&b));
    EXPECT_EQ(CZeltResourceManager::referenceCount(shared), 0);
    EXPECT_FALSE(CZeltResourceManager::UnloadBitmap(&b)) << "an empty slot";
}

TEST_F(BitmapCache, MirroredCopiesAreEntriesOfTheirOwn)
{
    CZeltBitmap* plain = nullptr;
    CZeltBitmap* mirrored = nullptr;
    ASSERT_TRUE(CZeltResourceManager::LoadBitmapW(&plain, m_theme, kPicture, 0));
    ASSERT_TRUE(CZeltResourceManager::LoadBitmapW(&mirrored, m_theme, kPicture, 1));
    EXPECT_NE(plain, mirrored);
    EXPECT_EQ(plain->GetPixel(0, 0), 0xFF0000u);
    // The half-transparent blue reads as full 0x0000FF, so GetPixel gives the colour without
    // applying the mask.
    EXPECT_EQ(mirrored->GetPixel(0, 0), 0x0000FFu);
    EXPECT_TRUE(CZeltResourceManager::UnloadBitmap(&plain));
    // Giving back the plain picture leaves the mirrored one intact. Its last pixel, (19, 9), is
    // red because the left half has moved to the right.
    EXPECT_EQ(mirrored->GetPixel(19, 9), 0xFF0000u);
    EXPECT_TRUE(CZeltResourceManager::UnloadBitmap(&mirrored));
}

TEST_F(BitmapCache, UnderRightToLeftOnlyTheMirroredRequestIsMirrored)
{
    // Under this layout a direct LoadFromRes mirrors by itself, but the cache goes by the flag of
    // the request alone. If both applied, the mirrored request would be turned twice and come out
    // plain.
    CZeltLib::SetLayout(1);
    CZeltBitmap* plain = nullptr;
    CZeltBitmap* mirrored = nullptr;
    ASSERT_TRUE(CZeltResourceManager::LoadBitmapW(&plain, m_theme, kPicture, 0));
    ASSERT_TRUE(CZeltResourceManager::LoadBitmapW(&mirrored, m_theme, kPicture, 1));
    EXPECT_EQ(plain->GetPixel(0, 0), 0xFF0000u) << "a picture that keeps its orientation";
    EXPECT_EQ(mirrored->GetPixel(0, 0), 0x0000FFu) << "mirrored once, not twice";
    EXPECT_TRUE(CZeltResourceManager::UnloadBitmap(&plain));
    EXPECT_TRUE(CZeltResourceManager::UnloadBitmap(&mirrored));
}

TEST_F(BitmapCache, RefusesPicturesItNeverGaveOut)
{
    // A bitmap on the stack that the cache does not know. Unloading must fail without touching the
    // slot or the picture.
    CZeltBitmap foreign;
    CZeltBitmap* slot = &foreign;
    EXPECT_FALSE(CZeltResourceManager::UnloadBitmap(&slot));
    EXPECT_EQ(slot, &foreign);
    CZeltBitmap* missing = nullptr;
    EXPECT_FALSE(CZeltResourceManager::LoadBitmapW(&missing, m_theme, 39999, 0));
    EXPECT_EQ(missing, nullptr);
    EXPECT_FALSE(CZeltResourceManager::LoadBitmapW(nullptr, m_theme, kPicture, 0));
}

TEST_F(BitmapCache, PicturesScaleOnlyWhenBothFactorsDiffer)
{
    CZeltLib::SetAutoScale(true);
    CZeltLib::m_ScaleX = 1.25;
    CZeltLib::m_ScaleY = 1.25;
    CZeltBitmap scaled;
    scaled.LoadFromRes(m_theme, kPicture);
    // 20 × 1.25 is 25, and 10 × 1.25 is 12.5, cut to 12. The mask must get the same size as the
    // picture, or the two would no longer line up.
    EXPECT_EQ(QSize(scaled.GetWidth(), scaled.GetHeight()), QSize(25, 12));
    EXPECT_TRUE(scaled.IsScaled());
    EXPECT_EQ(scaled.GetMask().size(), QSize(25, 12));

    // Only the horizontal factor still differs from 1, so the picture keeps its 20 × 10.
    CZeltLib::m_ScaleY = 1.0;
    CZeltBitmap unscaled;
    unscaled.LoadFromRes(m_theme, kPicture);
    EXPECT_EQ(QSize(unscaled.GetWidth(), unscaled.GetHeight()), QSize(20, 10));
    EXPECT_FALSE(unscaled.IsScaled());
}

TEST_F(BitmapCache, RightToLeftLoadsMirrorAndMirroringBackRestores)
{
    CZeltLib::SetLayout(1);
    CZeltBitmap bitmap;
    bitmap.LoadFromRes(m_theme, kPicture);
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x0000FFu);
    EXPECT_EQ(bitmap.GetPixel(bitmap.GetWidth() - 1, bitmap.GetHeight() - 1), 0xFF0000u);
    // Mirroring twice gives back the stored picture, so red returns to the left.
    bitmap.Mirror();
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF0000u);
}

TEST_F(BitmapCache, DrawingBlendsTheMaskOverWhatLiesBelow)
{
    CZeltBitmap bitmap;
    bitmap.LoadFromRes(m_theme, kPicture);
    QImage target(20, 10, QImage::Format_RGB32);
    target.fill(QColor(0, 200, 0));
    {
        // The inner block ends the painter before the pixels of the target are read.
        QPainter painter(&target);
        CZeltGraphics graphics(painter);
        graphics.DrawImage(&bitmap, 0, 0);
    }
    // Opaque: the picture one step darker; half: both mixed, each divided by 256.
    EXPECT_EQ(target.pixel(2, 2) & 0xFFFFFF, 0xFE0000u);
    // With an alpha of about 128, blue gives 255 × 128 / 256 = 127 and the green below 200 × 127 /
    // 256 = 99. The tolerance of 1 covers rounding.
    const QColor half = target.pixelColor(15, 5);
    EXPECT_NEAR(half.green(), 99, 1);
    EXPECT_NEAR(half.blue(), 127, 1);
}

TEST_F(BitmapCache, TheFlatPicturesLeaveTheirTopLeftPixelTransparent)
{
    CZeltBitmap bitmap;
    bitmap.LoadFromRes(m_theme, 32502);
    ASSERT_FALSE(bitmap.GetMask().isNull());
    // The mask stores transparency, not opacity: 255 lets the background through and 0 covers it.
    EXPECT_EQ(qRed(bitmap.GetMask().pixel(0, 0)), 255) << "the corner shows what lies below";
    EXPECT_EQ(qRed(bitmap.GetMask().pixel(5, 5)), 0);
}
