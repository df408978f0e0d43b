#pragma once

#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/baseskin.h"

#include <QFont>
#include <QRect>
#include <QRegion>

#include <array>
#include <optional>
#include <vector>

namespace ostrel {

class CZeltBitmap;

/// The state of a push button: the index of the state skin that draws it.
enum EButtonState : int {
    kButtonNormal = 0,
    kButtonPressed = 1,
    kButtonHot = 2,
    kButtonDisabled = 3,
    kButtonStateCount = 4
};

/// Where the image goes against the caption.
enum EButtonContentLayout : std::uint32_t {
    kCaptionOnly = 1,
    kImageOnly = 2,
    kImageLeft = 4,
    kImageAbove = 8,
    kImageRight = 16,
    kImageBelow = 32,
};

struct CZeltButtonStateSkinDef
{
    std::uint32_t m_nLayout = kCaptionOnly;
    std::int32_t m_nOffsetX = 0;
    std::int32_t m_nOffsetY = 0;
    std::uint32_t m_nLeftId = 0;
    std::uint32_t m_nMiddleId = 0;
    std::uint32_t m_nRightId = 0;
    COLORREF m_clrText = 0;
    /// The caption's font; the application's when it has no family.
    QFont m_Font;
    std::uint32_t m_nImageId = 0;
    /// Animation frames, first to last id inclusive; 0 for none.
    std::uint32_t m_nFirstFrameId = 0;
    std::uint32_t m_nLastFrameId = 0;
    /// Milliseconds between frames.
    std::int32_t m_nFrameInterval = 0;

    bool hasFrames() const { return m_nFirstFrameId != 0 && m_nLastFrameId != 0; }
};

struct CZeltButtonSkinDef
{
    std::array<CZeltButtonStateSkinDef, kButtonStateCount> m_States{};
};

/// One state: left end, tiled middle and right end, an image or animation frames, and the
/// button's text as caption.
class KAVREL_EXPORT CZeltButtonStateSkin
    : public CZeltBaseSkinImpl<CZeltButtonStateSkin, CZeltButtonStateSkinDef>
{
public:
    CZeltButtonStateSkin() = default;
    ~CZeltButtonStateSkin() override;
    CZeltButtonStateSkin(const CZeltButtonStateSkin&) = delete;
    CZeltButtonStateSkin& operator=(const CZeltButtonStateSkin&) = delete;

    void Load() override;
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    /// Frame `index` at the image rectangle's corner; nothing past the last frame.
    void DrawFrame(CZeltGraphics* graphics, int index) const;
    QRect GetCaptionRect() const { return m_caption; }
    QRect GetImageRect() const { return m_image; }
    int GetFrameCount() const { return int(m_frames.size()); }
    const CZeltBitmap* left() const { return m_left; }
    const CZeltBitmap* middle() const { return m_middle; }
    const CZeltBitmap* right() const { return m_right; }
    const CZeltBitmap* image() const { return m_imageBitmap; }
    /// The shape of the button at its size: both ends' opaque parts and the middle, or none when
    /// an end is missing or has no transparency.
    std::optional<QRegion> SetupRegion(const QWidget* widget) const;

private:
    void DrawBackground(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) const;
    void placeImage(int width, int height);
    void DrawCaption(CZeltWindow* window, CZeltGraphics* graphics);

    CZeltBitmap* m_left = nullptr;
    CZeltBitmap* m_middle = nullptr;
    CZeltBitmap* m_right = nullptr;
    CZeltBitmap* m_imageBitmap = nullptr;
    QRect m_caption;
    QRect m_image;
    std::vector<CZeltBitmap*> m_frames;
};

/// The four states of a push button; valid when the normal and the pressed states are. The
/// caller owns it and may share it between buttons.
class KAVREL_EXPORT CZeltButtonSkin : public CZeltBaseSkinImpl<CZeltButtonSkin, CZeltButtonSkinDef>
{
public:
    CZeltButtonSkin();
    ~CZeltButtonSkin() override = default;

    /// The caption alone over the parent's background, in the palette's button text (greyed
    /// when disabled), moved 2 pixels right and down while pressed.
    static CZeltButtonSkinDef m_DefaultSkinDef;
    static void SetDefaultSkinDef(const CZeltButtonSkinDef& definition);

    void Load() override;
    void Unload() override;
    bool IsValid() override;
    void Validate() override;
    /// The state skin of the push button's current state.
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;
    void SetSkinDef(CZeltButtonSkinDef definition) override;

    CZeltButtonStateSkin& state(int index) { return m_states[std::size_t(index)]; }
    const CZeltButtonStateSkin& state(int index) const { return m_states[std::size_t(index)]; }

private:
    std::array<CZeltButtonStateSkin, kButtonStateCount> m_states;
};

} // namespace ostrel
