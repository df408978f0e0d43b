/*
 * Attaches a skinned check box or radio button to an existing widget and keeps the widget as large
 * as its text needs. Attaching picks a definition from the style bits, builds and loads the skin,
 * hands it to the base class and then sizes the widget. A paint event first compares the text with
 * the one last measured and queues a new sizing when they differ. OnPaint then stores the
 * graphical state, by which the skin chooses what to draw.
 */
#include "ostrel/controls/checkbuttonctrl.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/zeltbitmap.h"

#include <QAbstractButton>
#include <QFontMetrics>

#include <algorithm>

namespace ostrel {

namespace {

constexpr std::uint32_t kMultiLineStyle = 0x2000;
constexpr int kTextGap = 4;
constexpr int kWidthExtra = 10;
constexpr int kHeightExtra = 2;
constexpr int kMultiLineExtra = 4;
constexpr int kUnbounded = 1 << 20;

QString textOf(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button ? button->text() : widget->windowTitle();
}

/// A check box by its bits 0x2 or its automatic kind, else a radio button by its bit 0x4 or its
/// automatic kind; other styles keep the check box.
const CZeltCheckButtonSkinDef& definitionOf(std::uint32_t style)
{
    if ((style & 0x2) || (style & 0x3) == 0x3)
        return CZeltCheckButtonSkin::m_DefaultCheckSkinDef;
    // Style 0x9 has neither 0x2 nor 0x4 but both bits of this mask, so it gets the radio marks;
    // 0x1 has just one of them and falls through to the check box. 0x6 was already taken as a
    // check box above.
    if ((style & 0x4) || (style & 0x9) == 0x9)
        return CZeltCheckButtonSkin::m_DefaultRadioSkinDef;
    return CZeltCheckButtonSkin::m_DefaultCheckSkinDef;
}

} // namespace

CZeltCheckButtonCtrl::~CZeltCheckButtonCtrl()
{
    UnsubclassWindow(true);
    // The owned skin is destroyed after this body but before the base class, so the base has to
    // let go of it here.
    SetSkin(nullptr);
}

bool CZeltCheckButtonCtrl::SubclassWindow(QWidget* control)
{
    if (!control || m_hWnd)
        return false;
    m_controlId = controlId(control);
    if (!CZeltButtonImpl::SubclassWindow(control))
        return false;
    const std::uint32_t style = windowStyle(control);
    m_multiLine = (style & kMultiLineStyle) != 0;
    {
        const ThemeResourceScope theme;
        m_ownedSkin.reset(new CZeltCheckButtonSkin);
        // The skin is constructed with the check box marks; the definition must be replaced before
        // Load, which reads the bitmap ids from it.
        m_ownedSkin->SetSkinDef(definitionOf(style));
        m_ownedSkin->Load();
    }
    SetSkin(m_ownedSkin.get());
    SizeToContent();
    return true;
}

void CZeltCheckButtonCtrl::SetCheck(int check)
{
    sendSkinMessage(m_hWnd, BM_SETCHECK, std::uint64_t(check));
}

int CZeltCheckButtonCtrl::GetCheck() const
{
    return int(CZeltButtonImpl::GetCheck());
}

ECheckButtonState CZeltCheckButtonCtrl::graphicalStateOf(bool checked, bool enabled, bool hot)
{
    // Disabled wins over hot: a checked, disabled button under the cursor is
    // kCheckCheckedDisabled.
    if (checked)
        return !enabled ? kCheckCheckedDisabled : hot ? kCheckCheckedHot : kCheckChecked;
    return !enabled ? kCheckUncheckedDisabled : hot ? kCheckUncheckedHot : kCheckUnchecked;
}

void CZeltCheckButtonCtrl::SizeToContent()
{
    if (!m_hWnd || !m_ownedSkin)
        return;
    // The unchecked state stands for all six, so hovering or checking does not change the size.
    const CZeltCheckButtonStateSkin& state = m_ownedSkin->state(kCheckUnchecked);
    const QString text = textOf(m_hWnd);
    const QFontMetrics metrics(state.font());
    const int checkWidth = state.checkWidth();
    const int checkHeight = pieceHeight(state.checkMark());
    QRect measured;
    if (m_multiLine) {
        const int width = std::max(1, m_hWnd->width() - (checkWidth + kTextGap));
        measured = metrics.boundingRect(QRect(0, 0, width, kUnbounded),
                                        Qt::TextShowMnemonic | Qt::TextWordWrap, text);
    } else {
        measured =
            metrics.boundingRect(QRect(0, 0, kUnbounded, kUnbounded), Qt::TextShowMnemonic, text);
    }
    m_layout = m_hWnd->isRightToLeft() ? kRightToLeft : kLeftToRight;
    // A 13 by 13 mark and a text measured at 60 by 14 give 83 by 16, or 83 by 20 for a multi-line
    // button.
    const int height = std::max(measured.height(), checkHeight) + kHeightExtra
                       + (m_multiLine ? kMultiLineExtra : 0);
    // Recorded before resizing, so that a paint caused by the new size finds the same text and
    // queues nothing.
    m_sizedText = text;
    resizeChild(m_hWnd, QSize(checkWidth + measured.width() + kWidthExtra, height));
}

bool CZeltCheckButtonCtrl::WindowProc(QEvent* event)
{
    if (event->type() == QEvent::Paint)
        followText();
    return CZeltButtonImpl::WindowProc(event);
}

void CZeltCheckButtonCtrl::followText()
{
    // A button's text changes without an event of its own; the paint that follows shows it.
    if (!m_hWnd || textOf(m_hWnd) == m_sizedText)
        return;
    // Recorded at once, so that further paints before the queued call runs do not queue another.
    m_sizedText = textOf(m_hWnd);
    // Queued, as resizing in the middle of a paint would disturb it; with this object as context
    // the call is dropped if the control is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { SizeToContent(); }, Qt::QueuedConnection);
}

void CZeltCheckButtonCtrl::OnPaint(QPaintEvent* event)
{
    // Must precede the painting, because the skin reads this stored state back to pick the state
    // skin.
    m_graphicalState = graphicalStateOf((m_state & kChecked) != 0, m_hWnd->isEnabled(), m_hot);
    paintButton(event);
}

} // namespace ostrel
