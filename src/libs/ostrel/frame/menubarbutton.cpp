/*
 * Draws the flat buttons of the menu bar and reports their mouse events to it. A button keeps no
 * popup logic: it sends itself by pointer to its parent widget, and the bar answers by opening
 * popups and setting the checked state. On a paint the control first works out its look from that
 * state and the hover flag, then the skin reads it back to pick one of three state skins for
 * gradient and label. Create must run first, as it makes the skin whose font sets the button's
 * size.
 */
#include "ostrel/frame/menubarbutton.h"

#include "ostrel/frame/menubar.h"
#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/zeltgraphics.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPushButton>

namespace ostrel {

namespace {

constexpr int kLabelHeight = 12;
constexpr int kWidthMargin = 10;
constexpr int kHeightMargin = 8;

} // namespace

// The rows are normal, hot and open, in the order of the graphical state that indexes them; each
// holds the gradient's top, its bottom and the label colour.
const CZeltMenuBarButtonSkinDef CZeltMenuBarButtonSkin::m_DefaultSkinDef = {{
    {0x00000000, 0x00000000, 0xFFFFFFFF},
    {0xFFE5E5E5, 0xFFE5E5E5, 0xFF000000},
    {0xFFA1E6FF, 0xFF5ABCEF, 0xFF000000},
}};

void CZeltMenuBarButtonStateSkin::Load()
{
    Unload();
    Validate();
}

void CZeltMenuBarButtonStateSkin::Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height)
{
    if (!graphics)
        return;
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, colorFromArgb(m_SkinDef.top));
    gradient.setColorAt(1, colorFromArgb(m_SkinDef.bottom));
    graphics->painter().fillRect(QRect(0, 0, width, height), gradient);
}

void CZeltMenuBarButtonStateSkin::DrawLabel(int width, int height, CZeltGraphics* graphics,
                                            const QString& text, const QFont& font)
{
    if (!graphics)
        return;
    QPainter& painter = graphics->painter();
    // Saved and restored so that the label's font and pen do not carry over into later drawing
    // with the same painter.
    painter.save();
    painter.setFont(font);
    // The label's top byte is masked off and the text is drawn opaque, unlike the gradient
    // colours, which are passed on whole.
    painter.setPen(QColor::fromRgb(m_SkinDef.label & 0xFFFFFF));
    CZeltGraphics::DrawUprightText(painter, QRect(0, 0, width, height),
                                   Qt::AlignCenter | Qt::TextShowMnemonic, text);
    painter.restore();
}

CZeltMenuBarButtonSkin::CZeltMenuBarButtonSkin()
    : m_font(menuFont(kLabelHeight))
{
    // Goes through SetSkinDef, not a plain assignment, because the three state skins hold their
    // own parts of the definition and do the drawing.
    SetSkinDef(m_DefaultSkinDef);
}

void CZeltMenuBarButtonSkin::Load()
{
    for (auto& state : m_states)
        state.Load();
}

void CZeltMenuBarButtonSkin::Unload()
{
    for (auto& state : m_states)
        state.Unload();
}

bool CZeltMenuBarButtonSkin::IsValid()
{
    // One invalid state makes the whole skin invalid.
    return std::all_of(std::begin(m_states), std::end(m_states),
                       [](auto& state) { return state.IsValid(); });
}

void CZeltMenuBarButtonSkin::Validate()
{
    for (auto& state : m_states)
        state.Validate();
}

void CZeltMenuBarButtonSkin::SetSkinDef(CZeltMenuBarButtonSkinDef definition)
{
    m_SkinDef = definition;
    for (int i = 0; i < 3; ++i)
        m_states[i].SetSkinDef(definition.states[i]);
}

void CZeltMenuBarButtonSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width,
                                  int height)
{
    // The look is known only to the control, so a null window or one of another type draws
    // nothing.
    auto* button = dynamic_cast<CZeltMenuBarButtonCtrl*>(window);
    if (!button)
        return;
    CZeltMenuBarButtonStateSkin& state = m_states[std::clamp(button->GetGraphicalState(), 0, 2)];
    state.Draw(window, graphics, width, height);
    state.DrawLabel(width, height, graphics, m_label, m_font);
}

CZeltMenuBarButtonCtrl::~CZeltMenuBarButtonCtrl()
{
    // The bar owns this object and this object owns its widget, so clearing the bar's list removes
    // the widgets too. Without a widget the delete has no effect.
    QWidget* widget = UnsubclassWindow(true);
    delete widget;
}

namespace {

/// The bar's accelerators own the Alt keys of its items. A button that kept the mnemonic of its
/// text would make each of them ambiguous, and Qt hands an ambiguous key to its owners in turn:
/// every second press would only reach the button, which cannot take the focus, and open nothing.
void releaseMnemonic(QWidget* widget)
{
    // QAbstractButton derives its shortcut from the '&' whenever its text is set, so a later
    // change of the widget's text needs this call again.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setShortcut(QKeySequence());
}

} // namespace

QWidget* CZeltMenuBarButtonCtrl::Create(QWidget* parent, QPoint topLeft, const QString& text,
                                        std::uint32_t id, QRect* outRect)
{
    // The skin comes before the widget, since the label's font is needed to measure the text.
    m_ownedSkin = std::make_unique<CZeltMenuBarButtonSkin>();
    m_ownedSkin->Load();
    SetSkin(m_ownedSkin.get());
    // With TextShowMnemonic the '&' takes no width. A label measuring 30 by 15 gives a button of
    // 40 by 23, and the centred text leaves 5 on the left and right.
    const QRect measured =
        QFontMetrics(m_ownedSkin->labelFont()).boundingRect(QRect(), Qt::TextShowMnemonic, text);
    QRect rectangle(topLeft,
                    QSize(measured.width() + kWidthMargin, measured.height() + kHeightMargin));
    QWidget* widget = parent ? CZeltWindowImpl::Create(QStringLiteral("Button"), parent, rectangle,
                                                       text, id, 0x50000000)
                             : nullptr;
    if (widget) {
        // A click leaves the keyboard focus where it was, in the window's content.
        widget->setFocusPolicy(Qt::NoFocus);
        releaseMnemonic(widget);
        m_ownedSkin->setLabel(text);
        SetControlId(id);
    }
    // Written even when no widget was made, as the bar places the next button from it.
    if (outRect)
        *outRect = rectangle;
    return widget;
}

void CZeltMenuBarButtonCtrl::Click()
{
    if (m_hWnd)
        m_cursor = m_hWnd->rect().center();
    // Both reports are sent and handled before this returns, but the bar only posts its open
    // message, so the popup is not yet up when the caller goes on.
    OnLButtonDown();
    OnLButtonUp();
}

void CZeltMenuBarButtonCtrl::OnPaint(QPaintEvent* event)
{
    // Checked wins over hot, so the button keeps its open look while the mouse is in the popup.
    // The state must be set before paintButton, because the skin reads it while drawing.
    m_graphicalState = (m_state & kChecked) ? 2 : m_hot ? 1 : 0;
    paintButton(event);
}

void CZeltMenuBarButtonCtrl::OnLButtonDown()
{
    // Only reports the press: the checked look comes later, when the bar opens the popup and calls
    // SetCheck.
    sendSkinMessage(m_hWnd->parentWidget(), CZeltMenuBarCtrl::WM_MENUBAR_BUTTONDOWN,
                    pointerParameter(this));
}

void CZeltMenuBarButtonCtrl::OnLButtonUp()
{
    sendSkinMessage(m_hWnd->parentWidget(), CZeltMenuBarCtrl::WM_MENUBAR_BUTTONUP,
                    pointerParameter(this));
}

void CZeltMenuBarButtonCtrl::OnMouseMove()
{
    // The base class handles the move first; the report comes last because the bar may respond by
    // closing the open popup.
    CZeltButtonImpl::OnMouseMove();
    sendSkinMessage(m_hWnd->parentWidget(), CZeltMenuBarCtrl::WM_MENUBAR_BUTTONMOVE,
                    pointerParameter(this));
}

} // namespace ostrel
