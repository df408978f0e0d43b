#pragma once

#include "ostrel/skin/buttonimpl.h"
#include "ostrel/skin/zeltbitmap.h"

namespace ostrel {

struct CZeltCaptionButtonStateSkinDef
{
    std::uint32_t m_nBitmapId = 0;
};

struct CZeltCaptionButtonSkinDef
{
    CZeltCaptionButtonStateSkinDef m_Normal;
    CZeltCaptionButtonStateSkinDef m_Hover;
    CZeltCaptionButtonStateSkinDef m_Pressed;
};

/// One picture of a caption button, from the bitmap cache; never mirrored.
class KAVREL_EXPORT CZeltCaptionButtonStateSkin
    : public CZeltBaseSkinImpl<CZeltCaptionButtonStateSkin, CZeltCaptionButtonStateSkinDef>
{
public:
    ~CZeltCaptionButtonStateSkin() override;
    void Load() override;
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;
    const CZeltBitmap* bitmap() const { return m_bitmap; }

private:
    CZeltBitmap* m_bitmap = nullptr;
};

class KAVREL_EXPORT CZeltCaptionButtonSkin
    : public CZeltBaseSkinImpl<CZeltCaptionButtonSkin, CZeltCaptionButtonSkinDef>
{
public:
    void Load() override;
    void Unload() override;
    bool IsValid() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;
    void SetSkinDef(CZeltCaptionButtonSkinDef definition) override;

    /// The normal picture, or null.
    const CZeltBitmap* normalBitmap() const { return m_states[0].bitmap(); }

private:
    CZeltCaptionButtonStateSkin m_states[3];
};

/// Close, maximize or restore, minimize, and the application icon of a frame's caption band.
class KAVREL_EXPORT CZeltCaptionButtonCtrl : public CZeltButtonImpl<CZeltCaptionButtonSkin>
{
public:
    enum Type : int { kCloseOnly = 0, kClose = 1, kMaximize = 2, kMinimize = 3, kAppIcon = 4 };
    enum Command : std::uint32_t {
        kCloseCommand = 0x8001,
        kMaximizeCommand = 0x8002,
        kMinimizeCommand = 0x8003,
        kAppIconCommand = 0x8004,
    };

    CZeltCaptionButtonCtrl() = default;
    ~CZeltCaptionButtonCtrl() override;

    /// The button of a type at a point of the parent; the first one when called again.
    QWidget* Create(QWidget* parent, int type, QPoint position);
    void SizeToContent() override;
    int GetGraphicalState() const { return m_graphicalState; }
    CZeltCaptionButtonSkin* skin() const { return m_ownedSkin.get(); }
    /// The definition that a type's pictures give, and its command; none for the icon.
    static std::optional<CZeltCaptionButtonSkinDef> definitionOf(int type);
    static std::uint32_t commandOf(int type);

protected:
    void OnPaint(QPaintEvent* event) override;

private:
    int m_graphicalState = 0;
    std::unique_ptr<CZeltCaptionButtonSkin> m_ownedSkin;
};

} // namespace ostrel
