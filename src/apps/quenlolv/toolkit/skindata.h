#pragma once

#include "quenlolv/toolkit/pngimage.h"

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QPainter;

namespace quenlolv {

/// 1 when the desktop shows the classic look, 0 when a visual style is active: the classic look
/// is the application style without a theme of its own ("windows"), or no style at all.
int IsClassicLook();

/// The pictures, colours and geometry that skin one window, and the painter of its background,
/// frame and caption. Whoever makes the window fills it: which pictures, which modes.
class CSkinData
{
public:
    enum Mode : std::int32_t {
        kPlain = 0,             ///< Background only.
        kFramed = 1,            ///< Frame pieces and caption; the caption moves the window.
        kCaptionEverywhere = 2, ///< A click anywhere moves the window.
    };
    enum BackgroundDrawMode : std::int32_t { kDrawOnce = 0, kStretch = 1, kTile = 2 };
    enum FramePiece : int {
        kTopLeft,
        kTop,
        kTopRight,
        kRight,
        kBottomRight,
        kBottom,
        kBottomLeft,
        kLeft,
        kCaptionActive,
        kCaptionInactive,
        kFramePieces
    };

    CSkinData(QWidget* owner, std::int32_t mode);
    virtual ~CSkinData();
    CSkinData(const CSkinData&) = delete;
    CSkinData& operator=(const CSkinData&) = delete;

    CSkinData& SetSkinned(std::int32_t skinned);
    /// The other skin's modes, skinned flag, background and frame pictures (loaded anew) and
    /// caption colours; not its logo, grip or icon.
    void CopySkin(const CSkinData& other);

    /// Paints background, frame pieces, logo and, when framed, the caption; then the size grip.
    bool DrawBackground(QPainter& dc);
    /// The caption band with its icon and text; framed windows with a left edge only.
    void DrawCaption(QPainter& dc);

    /// The caption picture that the active state selects.
    const CPNGImage& captionPicture() const;
    QWidget* owner() const { return m_owner; }

    std::int32_t m_mode;
    CPNGImage m_background;
    CPNGImage m_logo;
    std::int32_t m_backgroundDrawMode = kDrawOnce;
    std::int32_t m_skinned = 0;
    QPoint m_logoPosition;
    std::int32_t m_maximised = 0;
    std::int32_t m_active = 1;
    std::int32_t m_dragAnywhere = 0;
    std::array<CPNGImage, kFramePieces> m_frame;
    CPNGImage m_grip;
    QIcon m_captionIcon;
    /// Left, top, width and bottom, as the caption painter last computed them.
    struct
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int bottom = 0;
    } m_captionBand;
    QRect m_captionIconRect;
    QRect m_gripRect;
    /// The composed background of one paint.
    std::optional<QImage> m_scratch;
    /// The window's shape, when it has one of its own.
    std::optional<QRegion> m_region;
    /// Controls whose area the background leaves out.
    std::vector<std::uint32_t> m_excludedControls;
    ostrel::COLORREF m_activeCaptionText;
    ostrel::COLORREF m_inactiveCaptionText;
    ostrel::COLORREF m_activeCaptionShadow;
    ostrel::COLORREF m_inactiveCaptionShadow;
    /// Objects that live as long as the skin.
    std::vector<std::unique_ptr<QObject>> m_ownedObjects;
    QString m_captionText;

protected:
    void paintScratch(const QSize& size);
    void paintFrame(QPainter& painter, const QSize& size) const;
    void drawGrip(QPainter& dc, const QSize& size);

    QPointer<QWidget> m_owner;
};

} // namespace quenlolv
