/*
 * Draws a button from four state parts, each with its own ends, middle, image, frames and caption
 * settings. The whole skin passes definitions and loading down to the parts and picks the one to
 * draw from the control's state. Draw of a part works out the caption and image boxes and keeps
 * them, and DrawFrame later uses the kept image box, so a state must have been drawn before its
 * frames are.
 */
#include "ostrel/controls/buttonskin.h"

#include "ostrel/controls/buttonctrl.h"
#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

#include <QAbstractButton>

#include <algorithm>

namespace ostrel {

namespace {

/// The system's button text and grey text.
constexpr COLORREF kButtonText = 0x000000;
constexpr COLORREF kGrayText = 0x6D6D6D;
/// The pressed state's caption moves this far right and down.
constexpr int kPressedOffset = 2;
/// The mask's white is transparent; the tolerance takes near-white too.
constexpr std::uint32_t kTransparentMask = 0xFFFFFF;
constexpr std::uint32_t kMaskTolerance = 0x010101;

CZeltButtonSkinDef defaultDefinition()
{
    CZeltButtonSkinDef definition;
    for (int state = 0; state < kButtonStateCount; ++state) {
        CZeltButtonStateSkinDef& part = definition.m_States[std::size_t(state)];
        part.m_clrText = state == kButtonDisabled ? kGrayText : kButtonText;
        part.m_nOffsetX = part.m_nOffsetY = state == kButtonPressed ? kPressedOffset : 0;
    }
    return definition;
}

QString captionOf(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button ? button->text() : widget->windowTitle();
}

} // namespace

CZeltButtonSkinDef CZeltButtonSkin::m_DefaultSkinDef = defaultDefinition();

// One state.

CZeltButtonStateSkin::~CZeltButtonStateSkin()
{
    Unload();
}

void CZeltButtonStateSkin::Load()
{
    // The frames are appended below, so a second load without this would add them to the old ones.
    Unload();
    loadPiece(m_left, m_SkinDef.m_nLeftId, false);
    loadPiece(m_middle, m_SkinDef.m_nMiddleId, false);
    loadPiece(m_right, m_SkinDef.m_nRightId, false);
    loadPiece(m_imageBitmap, m_SkinDef.m_nImageId, false);
    // A reversed range loads nothing, and Validate then rejects the state because frames were
    // asked for.
    if (m_SkinDef.hasFrames() && m_SkinDef.m_nFirstFrameId <= m_SkinDef.m_nLastFrameId) {
        for (std::uint32_t id = m_SkinDef.m_nFirstFrameId; id <= m_SkinDef.m_nLastFrameId; ++id) {
            CZeltBitmap* frame = nullptr;
            // Pictures that fail to load are skipped without leaving a gap: if 12 fails among the
            // ids 10 to 13, the indices 0, 1 and 2 stand for 10, 11 and 13.
            if (loadPiece(frame, id, false) && frame)
                m_frames.push_back(frame);
        }
    }
    Validate();
}

void CZeltButtonStateSkin::Unload()
{
    for (CZeltBitmap** piece : {&m_left, &m_middle, &m_right, &m_imageBitmap})
        releasePiece(*piece);
    for (CZeltBitmap*& frame : m_frames)
        releasePiece(frame);
    // The frame count is the size of this list, so released entries must not stay in it.
    m_frames.clear();
}

void CZeltButtonStateSkin::Validate()
{
    bool valid = !pieceMissing(m_SkinDef.m_nLeftId, m_left)
                 && !pieceMissing(m_SkinDef.m_nMiddleId, m_middle)
                 && !pieceMissing(m_SkinDef.m_nRightId, m_right)
                 && !pieceMissing(m_SkinDef.m_nImageId, m_imageBitmap);
    // Some frames may be missing, but at least one must be there, with a positive interval.
    if (m_SkinDef.hasFrames())
        valid = valid && !m_frames.empty() && m_SkinDef.m_nFrameInterval > 0;
    m_validity = valid ? kValid : kInvalid;
}

std::optional<QRegion> CZeltButtonStateSkin::SetupRegion(const QWidget* widget) const
{
    // Both ends need a mask to give the button an outline; otherwise there is no shape and the
    // caller leaves the rectangle whole.
    if (!widget || !m_left || !m_right || m_left->GetMask().isNull() || m_right->GetMask().isNull())
        return std::nullopt;
    const QSize size = widget->size();
    const int leftWidth = m_left->GetWidth();
    const int rightWidth = m_right->GetWidth();
    // A QRect made from two points includes both, hence the -1. At a width of 100 with ends of 8
    // and 10, the left end covers 0 to 7, the middle 8 to 89 and the right end 90 to 99.
    const QRect middle(QPoint(leftWidth, 0),
                       QPoint(size.width() - rightWidth - 1, size.height() - 1));
    QRegion shape = pieceOnWidget(widget, m_left->MaskToRegion(kTransparentMask, kMaskTolerance),
                                  QRect(0, 0, leftWidth, size.height()));
    shape += QRegion(placeOnWidget(widget, middle));
    shape += pieceOnWidget(widget, m_right->MaskToRegion(kTransparentMask, kMaskTolerance),
                           QRect(size.width() - rightWidth, 0, rightWidth, size.height()));
    return shape;
}

void CZeltButtonStateSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height)
{
    if (!graphics)
        return;
    // The caption box is what the ends leave free, and the image box starts out the same, so both
    // are fresh on each draw even when no image is placed.
    m_caption =
        QRect(QPoint(pieceWidth(m_left), 0), QPoint(width - pieceWidth(m_right) - 1, height - 1));
    m_image = m_caption;
    DrawBackground(window, graphics, width, height);
    if (m_SkinDef.m_nLayout != kCaptionOnly && (m_imageBitmap || !m_frames.empty())) {
        placeImage(width, height);
        // When there are frames the still image is not drawn; it only gives the size and place at
        // which DrawFrame puts them.
        if (m_imageBitmap && m_frames.empty())
            graphics->DrawImage(m_imageBitmap, m_image);
    }
    if (m_SkinDef.m_nLayout != kImageOnly)
        DrawCaption(window, graphics);
    // A window of another kind gets no focus rectangle, since only a push button can say whether
    // it shows one.
    const auto* button = dynamic_cast<const CZeltPushButtonBase*>(window);
    QWidget* widget = window ? window->GetHWND() : nullptr;
    if (button && widget && widget->hasFocus() && button->showsFocus())
        drawFocusRect(graphics->painter(), m_caption.adjusted(0, 2, 0, -2), widget);
}

void CZeltButtonStateSkin::DrawBackground(CZeltWindow* window, CZeltGraphics* graphics, int width,
                                          int height) const
{
    const SkinStrip strip{m_left, m_middle, m_right};
    // With no pieces at all the parent's background is painted, so the image and caption seem to
    // lie directly on the parent.
    if (strip.empty()) {
        paintParentBackground(window ? window->GetHWND() : nullptr, graphics->painter(),
                              QRect(0, 0, width, height));
        return;
    }
    strip.draw(*graphics, QRect(0, 0, width, height), Qt::Horizontal, MiddleFill::Tiled);
}

void CZeltButtonStateSkin::placeImage(int width, int height)
{
    // Draw comes here only with an image or at least one frame, so front() has an element to
    // return.
    const CZeltBitmap* sizer = m_imageBitmap ? m_imageBitmap : m_frames.front();
    const QSize size(sizer->GetWidth(), sizer->GetHeight());
    const QRect& caption = m_caption;
    QPoint at;
    switch (m_SkinDef.m_nLayout) {
    case kImageOnly:
        at = QPoint((width - size.width()) / 2, (height - size.height()) / 2);
        break;
    case kImageLeft:
        at = QPoint(caption.left(), (height - size.height()) / 2);
        break;
    case kImageAbove:
        at = QPoint((width - size.width()) / 2, 0);
        break;
    case kImageRight:
        at = QPoint(caption.left() + caption.width() - size.width(), (height - size.height()) / 2);
        break;
    case kImageBelow:
        at = QPoint((width - size.width()) / 2, height - size.height());
        break;
    default:
        // A layout that names no side gives the image the whole caption box, moved by the offset.
        m_image = caption.translated(m_SkinDef.m_nOffsetX, m_SkinDef.m_nOffsetY);
        return;
    }
    QRect image(at + QPoint(m_SkinDef.m_nOffsetX, m_SkinDef.m_nOffsetY), size);
    // Never over the ends.
    image.setLeft(std::max(image.left(), pieceWidth(m_left)));
    // Moving one edge narrows the box and does not shift it. A 16 pixel image placed left after an
    // 8 pixel end with an offset of -5 would span 3 to 18, and is cut to 8 to 18, which is 11
    // wide.
    image.setRight(std::min(image.right(), width - pieceWidth(m_right) - 1));
    m_image = image;
}

void CZeltButtonStateSkin::DrawCaption(CZeltWindow* window, CZeltGraphics* graphics)
{
    QWidget* widget = window ? window->GetHWND() : nullptr;
    if (!widget)
        return;
    QRect caption = m_caption;
    // The caption gives up the side that the image takes. The image box must therefore be placed
    // first, as Draw does.
    if (m_imageBitmap || !m_frames.empty()) {
        switch (m_SkinDef.m_nLayout) {
        case kImageLeft:
            caption.setLeft(m_image.right() + 1);
            break;
        case kImageAbove:
            caption.setTop(m_image.bottom() + 1);
            break;
        case kImageRight:
            caption.setRight(m_image.left() - 1);
            break;
        case kImageBelow:
            caption.setBottom(m_image.top() - 1);
            break;
        default:
            break;
        }
    }
    caption.translate(m_SkinDef.m_nOffsetX, m_SkinDef.m_nOffsetY);
    const QFont font = fontOrDefault(m_SkinDef.m_Font);
    QPainter& painter = graphics->painter();
    // The font and pen are put back at the end, since the focus rectangle is drawn with the same
    // painter afterwards.
    painter.save();
    painter.setFont(font);
    painter.setPen(colorFromColorRef(m_SkinDef.m_clrText));
    // The mnemonic flag is given both here and when drawing, so the ampersand is not measured as a
    // visible character. A caption too long for its box ends in an ellipsis.
    const QString text = QFontMetrics(font).elidedText(captionOf(widget), Qt::ElideRight,
                                                       caption.width(), Qt::TextShowMnemonic);
    CZeltGraphics::DrawUprightText(
        painter, caption, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
    painter.restore();
}

void CZeltButtonStateSkin::DrawFrame(CZeltGraphics* graphics, int index) const
{
    // The index is counted by the control while the frames live here, so a reload may leave it
    // past the end; nothing is drawn then.
    if (!graphics || index < 0 || index >= GetFrameCount())
        return;
    graphics->DrawImage(m_frames[std::size_t(index)], m_image.left(), m_image.top());
}

// The four states.

CZeltButtonSkin::CZeltButtonSkin()
{
    // A virtual call in a constructor runs this class's version, which also fills the four parts.
    // A default set later reaches only skins made after it.
    SetSkinDef(m_DefaultSkinDef);
}

void CZeltButtonSkin::SetDefaultSkinDef(const CZeltButtonSkinDef& definition)
{
    m_DefaultSkinDef = definition;
}

void CZeltButtonSkin::SetSkinDef(CZeltButtonSkinDef definition)
{
    m_SkinDef = definition;
    // Each part loads from its own definition, so the parts must be given theirs here and not just
    // the whole skin.
    for (std::size_t i = 0; i < m_states.size(); ++i)
        m_states[i].SetSkinDef(definition.m_States[i]);
}

void CZeltButtonSkin::Load()
{
    for (CZeltButtonStateSkin& state : m_states)
        state.Load();
}

void CZeltButtonSkin::Unload()
{
    for (CZeltButtonStateSkin& state : m_states)
        state.Unload();
}

void CZeltButtonSkin::Validate()
{
    for (CZeltButtonStateSkin& state : m_states)
        state.Validate();
}

bool CZeltButtonSkin::IsValid()
{
    // The parts hold the verdicts, and only the normal and pressed ones are required. A skin
    // without usable hot or disabled pictures is still valid, and those states draw with whatever
    // pieces they have.
    return m_states[kButtonNormal].IsValid() && m_states[kButtonPressed].IsValid();
}

void CZeltButtonSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height)
{
    const auto* button = dynamic_cast<const CZeltPushButtonBase*>(window);
    // For a window that is not a push button the normal state is drawn.
    const int state = button ? button->GetState() : kButtonNormal;
    m_states[std::size_t(state)].Draw(window, graphics, width, height);
}

} // namespace ostrel
