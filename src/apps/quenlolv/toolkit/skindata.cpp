/*
 * Composes a window's skin from its pictures and draws it. DrawBackground is the usual way in:
 * paintScratch builds background, frame pieces and logo in m_scratch, DrawCaption adds the caption
 * in framed mode, and the finished picture goes to the caller's painter with the size grip on top.
 * Painting also leaves results behind: m_captionBand, m_captionIconRect and m_gripRect hold where
 * things were last drawn, and CSkinDlg tests the mouse against them.
 */
#include "quenlolv/toolkit/skindata.h"

#include <QApplication>
#include <QObject>
#include <QPainter>
#include <QPalette>
#include <QStyle>

#include <cstdlib>

namespace quenlolv {
namespace {

constexpr int kIconSize = 16;
constexpr int kIconGap = 2;
constexpr int kIconTextGap = 5;

ostrel::COLORREF colorRefOf(const QColor& colour)
{
    // Red sits in the lowest byte and blue in the third: red 0x11, green 0x22 and blue 0x33 give
    // 0x332211.
    return ostrel::COLORREF(colour.red()) | ostrel::COLORREF(colour.green()) << 8
           | ostrel::COLORREF(colour.blue()) << 16;
}

ostrel::COLORREF systemColour(QPalette::ColorGroup group, QPalette::ColorRole role)
{
    return colorRefOf(QApplication::palette().color(group, role));
}

} // namespace

int IsClassicLook()
{
    const QStyle* style = QApplication::style();
    if (!style || style->name().isEmpty())
        return 1;
    return style->name().compare(u"windows"_qs, Qt::CaseInsensitive) == 0 ? 1 : 0;
}

// The caption colours are read from the application palette once, here, and do not follow a later
// palette change; CopySkin replaces them.
CSkinData::CSkinData(QWidget* owner, std::int32_t mode)
    : m_mode(mode)
    , m_activeCaptionText(systemColour(QPalette::Active, QPalette::HighlightedText))
    , m_inactiveCaptionText(systemColour(QPalette::Inactive, QPalette::WindowText))
    , m_activeCaptionShadow(systemColour(QPalette::Active, QPalette::Mid))
    , m_inactiveCaptionShadow(systemColour(QPalette::Inactive, QPalette::Midlight))
    , m_owner(owner)
{}

CSkinData::~CSkinData() = default;

CSkinData& CSkinData::SetSkinned(std::int32_t skinned)
{
    m_skinned = skinned;
    return *this;
}

void CSkinData::CopySkin(const CSkinData& other)
{
    m_backgroundDrawMode = other.m_backgroundDrawMode;
    m_skinned = other.m_skinned;
    m_mode = other.m_mode;
    m_background.CopyFrom(other.m_background);
    // kFramePieces also counts the two caption pictures, so they are copied along with the edges
    // and corners.
    for (int piece = 0; piece < kFramePieces; ++piece)
        m_frame[piece].CopyFrom(other.m_frame[piece]);
    m_activeCaptionText = other.m_activeCaptionText;
    m_inactiveCaptionText = other.m_inactiveCaptionText;
    m_activeCaptionShadow = other.m_activeCaptionShadow;
    m_inactiveCaptionShadow = other.m_inactiveCaptionShadow;
}

const CPNGImage& CSkinData::captionPicture() const
{
    return m_frame[m_active ? kCaptionActive : kCaptionInactive];
}

bool CSkinData::DrawBackground(QPainter& dc)
{
    // The QPointer turns null when the owner is destroyed; there is no size to paint then, and the
    // answer is true all the same.
    if (!m_owner)
        return true;
    const QSize size = m_owner->size();
    if (!m_scratch)
        paintScratch(size);
    // The inner block ends this painter before m_scratch is read and reset below; a QPainter must
    // not outlive the image it paints on.
    if (m_mode == kFramed) {
        QPainter scratch(&*m_scratch);
        DrawCaption(scratch);
    }
    dc.drawImage(QPoint(0, 0), *m_scratch);
    drawGrip(dc, size);
    // Dropping the picture makes the next paint compose a new one at the size and state of that
    // moment.
    m_scratch.reset();
    return true;
}

void CSkinData::paintScratch(const QSize& size)
{
    m_scratch.emplace(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the pictures need not cover all of it.
    m_scratch->fill(Qt::transparent);
    QPainter painter(&*m_scratch);
    switch (m_backgroundDrawMode) {
    case kStretch:
        m_background.Draw(painter, 0, 0, size.width(), size.height());
        break;
    case kTile:
        m_background.DrawTiled(painter, size);
        break;
    default:
        m_background.Draw(painter, 0, 0);
        break;
    }
    if (m_mode == kFramed)
        paintFrame(painter, size);
    m_logo.Draw(painter, m_logoPosition.x(), m_logoPosition.y());
}

void CSkinData::paintFrame(QPainter& painter, const QSize& size) const
{
    const int width = size.width();
    const int height = size.height();
    const CPNGImage& top = m_frame[kTop];
    const CPNGImage& left = m_frame[kLeft];
    const CPNGImage& right = m_frame[kRight];
    const CPNGImage& bottom = m_frame[kBottom];
    // The edges run the full width or height and overlap at the ends, so the corner pieces have to
    // be drawn after them to lie on top.
    top.Draw(painter, 0, 0, width, top.GetHeight());
    left.Draw(painter, 0, 0, left.GetWidth(), height);
    right.Draw(painter, width - right.GetWidth(), 0, right.GetWidth(), height);
    bottom.Draw(painter, 0, height - bottom.GetHeight(), width, bottom.GetHeight());
    const CPNGImage& topRight = m_frame[kTopRight];
    const CPNGImage& bottomLeft = m_frame[kBottomLeft];
    const CPNGImage& bottomRight = m_frame[kBottomRight];
    m_frame[kTopLeft].Draw(painter, 0, 0);
    topRight.Draw(painter, width - topRight.GetWidth(), 0);
    bottomLeft.Draw(painter, 0, height - bottomLeft.GetHeight());
    bottomRight.Draw(painter, width - bottomRight.GetWidth(), height - bottomRight.GetHeight());
}

void CSkinData::drawGrip(QPainter& dc, const QSize& size)
{
    // m_gripRect keeps its old value on this path, so code that uses it has to check m_grip and
    // m_maximised as well.
    if (m_grip.IsNull() || m_maximised)
        return;
    const CPNGImage& corner = m_frame[kBottomRight];
    // The grip stands diagonally inside the corner piece: in a 300 × 200 window, a 10 × 10 corner
    // and a 12 × 12 grip put it at (278, 178).
    const QPoint at(size.width() - corner.GetWidth() - m_grip.GetWidth(),
                    size.height() - corner.GetHeight() - m_grip.GetHeight());
    m_grip.Draw(dc, at.x(), at.y());
    m_gripRect = QRect(at, m_grip.size());
}

void CSkinData::DrawCaption(QPainter& dc)
{
    const CPNGImage& left = m_frame[kLeft];
    if (m_mode != kFramed || left.IsNull() || !m_owner)
        return;
    m_captionText = m_owner->windowTitle();

    const CPNGImage& caption = captionPicture();
    m_captionBand.left = left.GetWidth();
    m_captionBand.top = m_frame[kTop].GetHeight();
    m_captionBand.width = m_owner->width() - left.GetWidth() - m_frame[kRight].GetWidth();
    m_captionBand.bottom = m_captionBand.top + caption.GetHeight();
    const int bandHeight = m_captionBand.bottom - m_captionBand.top;
    caption.Draw(dc, m_captionBand.left, m_captionBand.top, m_captionBand.width, bandHeight);

    const ostrel::COLORREF text = m_active ? m_activeCaptionText : m_inactiveCaptionText;
    const ostrel::COLORREF shadow = m_active ? m_activeCaptionShadow : m_inactiveCaptionShadow;
    // Centres the icon in the band: a height of 24 gives (24 - 16) / 2 = 4. The absolute value
    // keeps the offset from going negative in a band lower than the icon. The text starts at the
    // same height.
    QPoint at(m_captionBand.left + kIconGap,
              m_captionBand.top + std::abs(bandHeight - kIconSize) / 2);
    if (!m_captionIcon.isNull()) {
        m_captionIconRect = QRect(at, QSize(kIconSize, kIconSize));
        m_captionIcon.paint(&dc, m_captionIconRect);
        at.rx() += kIconSize + kIconTextGap;
    }
    dc.setFont(m_owner->font());
    // QRect takes its second point as the last pixel inside, hence the subtractions of 1; the
    // maximum keeps the bottom from rising above the top.
    const QRect textArea(at, QPoint(m_captionBand.left + m_captionBand.width - 1,
                                    std::max(m_captionBand.bottom - 1, at.y())));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    // The shadow is drawn first, one pixel right and down, so that the text covers it; equal
    // colours skip it.
    if (shadow != text) {
        dc.setPen(ostrel::colorFromColorRef(shadow));
        dc.drawText(textArea.translated(1, 1), flags, m_captionText);
    }
    dc.setPen(ostrel::colorFromColorRef(text));
    dc.drawText(textArea, flags, m_captionText);
}

} // namespace quenlolv
