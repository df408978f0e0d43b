#pragma once

#include "ostrel/skin/zeltwindow.h"

#include <QTimer>

#include <vector>

namespace ostrel {

class CZeltBitmap;

struct CZeltAniStaticSkinDef
{
    std::uint32_t m_nFirstId = 0;
    std::uint32_t m_nLastId = 0;
    /// Milliseconds between two frames.
    std::int32_t m_nInterval = 500;
    /// Nonzero never loads the frames mirrored.
    std::uint32_t m_nNoMirror = 1;
};

/// The frames of an animation, the pictures of consecutive ids that loaded, in order.
class KAVREL_EXPORT CZeltAniStaticSkin
    : public CZeltBaseSkinImpl<CZeltAniStaticSkin, CZeltAniStaticSkinDef>
{
public:
    CZeltAniStaticSkin();
    ~CZeltAniStaticSkin() override;
    CZeltAniStaticSkin(const CZeltAniStaticSkin&) = delete;
    CZeltAniStaticSkin& operator=(const CZeltAniStaticSkin&) = delete;

    static CZeltAniStaticSkinDef m_DefaultSkinDef;
    static void SetDefaultSkinDef(const CZeltAniStaticSkinDef& definition);

    void Load() override;
    void Unload() override;
    void Validate() override;
    /// The parent's background, then the control's current frame stretched over it.
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    std::uint32_t GetFrameCount() const { return std::uint32_t(m_frames.size()); }
    const CZeltBitmap* frame(std::uint32_t index) const;

private:
    std::vector<CZeltBitmap*> m_frames;
};

/// A looping animation on a label, one frame per interval of its skin, which the caller owns.
/// Its timer ends with it.
class KAVREL_EXPORT CZeltAniStaticCtrl : public CZeltWindowImpl<CZeltAniStaticSkin>
{
public:
    CZeltAniStaticCtrl();
    ~CZeltAniStaticCtrl() override = default;

    QWidget* Create(QWidget* parent, const QRect& rectangle, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle = 0);
    bool SubclassWindow(QWidget* widget) override;
    QWidget* UnsubclassWindow(bool force) override;

    /// From frame 0, also while running; nothing without a widget or a skin.
    void StartAnimation();
    /// The frame shown stays.
    void StopAnimation();
    bool IsRunning() const { return m_timer.isActive(); }
    std::uint32_t GetCurrentFrame() const { return m_currentFrame; }
    /// The first frame's size.
    virtual void SizeToContent();

protected:
    QWidget* Create(const QString& className, QWidget* parent, const QRect& rectangle,
                    const QString& windowName, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle) override;
    bool WindowProc(QEvent* event) override;
    void OnPaint(QPaintEvent* event) override;

private:
    void OnTimer();

    std::uint32_t m_currentFrame = 0;
    QTimer m_timer;
};

} // namespace ostrel
