/*
 * Draws a check button in one of six states, each a check-mark bitmap with the text to its right.
 * The skin hands its definition down to six state skins, which load, validate and release their
 * own bitmaps. The definition has to be set before Load, which takes the bitmap ids from it. When
 * drawing, the skin asks the control for its graphical state and passes the work to the state skin
 * of that index.
 */
#include "ostrel/controls/checkbuttonskin.h"

#include "ostrel/controls/checkbuttonctrl.h"
#include "ostrel/controls/skinpieces.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

#include <QAbstractButton>

#include <algorithm>

namespace ostrel {

namespace {

// The three bytes of either grey are equal, so the red and blue order of a COLORREF makes no
// difference here.
constexpr COLORREF kDisabledText = 0xCECECE;
constexpr COLORREF kText = 0x505050;
constexpr int kTextHeight = 14;
constexpr int kTextGap = 4;
constexpr int kMultiLineDrop = 4;

/// Check marks of consecutive ids in state order; the disabled states' text is light grey.
CZeltCheckButtonSkinDef definitionFrom(std::uint32_t firstBitmap)
{
    CZeltCheckButtonSkinDef definition;
    for (int state = 0; state < kCheckStateCount; ++state) {
        const bool disabled = state == kCheckUncheckedDisabled || state == kCheckCheckedDisabled;
        // From 5100 the states take 5100 to 5105, so kCheckChecked, index 4, gets 5104; the radio
        // marks follow at 5106 to 5111. The order of ECheckButtonState is thus tied to the order
        // of the bitmaps.
        definition.m_States[std::size_t(state)] = {firstBitmap + std::uint32_t(state),
                                                   disabled ? kDisabledText : kText};
    }
    return definition;
}

QString textOf(const QWidget* window)
{
    const auto* button = qobject_cast<const QAbstractButton*>(window);
    return button ? button->text() : window->windowTitle();
}

} // namespace

const CZeltCheckButtonSkinDef CZeltCheckButtonSkin::m_DefaultCheckSkinDef = definitionFrom(5100);
const CZeltCheckButtonSkinDef CZeltCheckButtonSkin::m_DefaultRadioSkinDef = definitionFrom(5106);

// One state.

CZeltCheckButtonStateSkin::CZeltCheckButtonStateSkin()
    : m_font(suiteFont(kTextHeight, QFont::Normal))
{}

CZeltCheckButtonStateSkin::~CZeltCheckButtonStateSkin()
{
    releasePiece(m_checkMark);
}

void CZeltCheckButtonStateSkin::Load()
{
    // Releases the mark of an earlier Load, so that loading again after a change of definition
    // does not keep the old one.
    Unload();
    loadPiece(m_checkMark, m_SkinDef.m_nBitmapId, true);
    Validate();
}

void CZeltCheckButtonStateSkin::Unload()
{
    releasePiece(m_checkMark);
}

void CZeltCheckButtonStateSkin::Validate()
{
    // The result is stored, and Unload does not renew it; Load does, by calling this last.
    m_validity = pieceMissing(m_SkinDef.m_nBitmapId, m_checkMark) ? kInvalid : kValid;
}

int CZeltCheckButtonStateSkin::checkWidth() const
{
    return pieceWidth(m_checkMark);
}

void CZeltCheckButtonStateSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width,
                                     int height)
{
    if (!graphics)
        return;
    if (m_checkMark)
        graphics->DrawImage(m_checkMark, 1, 1);
    // Null for another kind of window, which then gets single-line text and no focus rectangle.
    const auto* button = dynamic_cast<const CZeltCheckButtonCtrl*>(window);
    QWidget* widget = window ? window->GetHWND() : nullptr;
    // Without a widget there is no text to show, and the mark alone is drawn.
    if (!widget)
        return;
    const bool multiLine = button && button->IsMultiLine();
    // With a 13 pixel mark and a width of 83 the text starts at 17 and has 66 pixels. The
    // control's sizing adds 10 to mark and text, which covers this gap of 4 and leaves 6 to spare.
    const int left = checkWidth() + kTextGap;
    QRect text(left, 0, width - left, height);
    int format = Qt::TextShowMnemonic | Qt::AlignLeft;
    if (multiLine) {
        // Moves the rectangle down without shortening it; the control makes a multi-line button 4
        // pixels higher to leave room for this.
        text.translate(0, kMultiLineDrop);
        format |= Qt::AlignTop | Qt::TextWordWrap;
    } else {
        format |= Qt::AlignVCenter | Qt::TextSingleLine;
    }
    QPainter& painter = graphics->painter();
    painter.save();
    painter.setPen(colorFromColorRef(m_SkinDef.m_clrText));
    painter.setFont(m_font);
    CZeltGraphics::DrawUprightText(painter, text, format, textOf(widget));
    painter.restore();
    // Drawn after the restore, so that the text's pen and font do not carry over to it.
    if (button && (button->GetState() & CZeltCheckButtonCtrl::kFocused))
        drawFocusRect(painter, QRect(0, 0, width, height), widget);
}

// The six states.

CZeltCheckButtonSkin::CZeltCheckButtonSkin()
{
    SetSkinDef(m_DefaultCheckSkinDef);
}

void CZeltCheckButtonSkin::SetSkinDef(CZeltCheckButtonSkinDef definition)
{
    m_SkinDef = definition;
    // Definitions and state skins are paired by index, both in the order of ECheckButtonState.
    for (std::size_t i = 0; i < m_states.size(); ++i)
        m_states[i].SetSkinDef(definition.m_States[i]);
}

void CZeltCheckButtonSkin::Load()
{
    for (CZeltCheckButtonStateSkin& state : m_states)
        state.Load();
}

void CZeltCheckButtonSkin::Unload()
{
    for (CZeltCheckButtonStateSkin& state : m_states)
        state.Unload();
}

void CZeltCheckButtonSkin::Validate()
{
    for (CZeltCheckButtonStateSkin& state : m_states)
        state.Validate();
}

bool CZeltCheckButtonSkin::IsValid()
{
    // A single state without a valid mark makes the whole skin invalid.
    return std::all_of(m_states.begin(), m_states.end(),
                       [](CZeltCheckButtonStateSkin& state) { return state.IsValid(); });
}

void CZeltCheckButtonSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height)
{
    const auto* button = dynamic_cast<const CZeltCheckButtonCtrl*>(window);
    // The state comes from the control, so for any other window nothing is drawn.
    if (!button || !button->GetHWND())
        return;
    m_states[std::size_t(button->GetGraphicalState())].Draw(window, graphics, width, height);
}

} // namespace ostrel
