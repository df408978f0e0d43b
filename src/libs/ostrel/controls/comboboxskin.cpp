#include "ostrel/controls/comboboxskin.h"

#include "ostrel/controls/comboboxctrl.h"
#include "ostrel/controls/skinpieces.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

#include <QComboBox>
#include <QIcon>
#include <QLineEdit>

namespace ostrel {

namespace {

constexpr COLORREF kEnabledText = 0x000000;
constexpr COLORREF kDisabledText = 0xCECECE;
constexpr int kIconGap = 5;

CZeltComboBoxSkinDef defaultDefinition()
{
    CZeltComboBoxSkinDef definition;
    definition.m_States[kComboNormal] = {5060, 5061, 5062, 0};
    definition.m_States[kComboPressed] = {5069, 5070, 5071, 0};
    definition.m_States[kComboHot] = {5066, 5067, 5068, 0};
    definition.m_States[3] = {5063, 5064, 5065, 0};
    return definition;
}

} // namespace

CZeltComboBoxSkinDef CZeltComboBoxSkin::m_DefaultSkinDef = defaultDefinition();

int CZeltComboBoxStateSkin::textFormat()
{
    return Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignLeft;
}

// One state.

CZeltComboBoxStateSkin::~CZeltComboBoxStateSkin()
{
    Unload();
}

void CZeltComboBoxStateSkin::Load(bool fromTheme)
{
    Unload();
    const ModuleHandle module =
        fromTheme ? CResHandler::instance().GetThemeInstance() : CZeltLib::m_hInstRes;
    if (module) {
        loadPiece(m_left, m_SkinDef.m_nLeftId, false, module);
        loadPiece(m_middle, m_SkinDef.m_nMiddleId, false, module);
        loadPiece(m_right, m_SkinDef.m_nRightId, false, module);
    }
    Validate();
}

void CZeltComboBoxStateSkin::Unload()
{
    releasePiece(m_left);
    releasePiece(m_middle);
    releasePiece(m_right);
}

void CZeltComboBoxStateSkin::Validate()
{
    const bool missing = pieceMissing(m_SkinDef.m_nLeftId, m_left)
                         || pieceMissing(m_SkinDef.m_nMiddleId, m_middle)
                         || pieceMissing(m_SkinDef.m_nRightId, m_right);
    m_validity = missing ? kInvalid : kValid;
}

void CZeltComboBoxStateSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width,
                                  int height)
{
    if (!graphics)
        return;
    m_caption =
        QRect(QPoint(pieceWidth(m_left), 0), QPoint(width - pieceWidth(m_right) - 1, height - 1));
    DrawBackground(window, graphics, width, height);
    auto* combo = window ? qobject_cast<QComboBox*>(window->GetHWND()) : nullptr;
    if (combo && combo->lineEdit())
        combo->lineEdit()->update();
    else
        DrawCaption(window, graphics);
}

void CZeltComboBoxStateSkin::DrawBackground(CZeltWindow* window, CZeltGraphics* graphics, int width,
                                            int height)
{
    // Under a right-to-left layout the box is its left-to-right self mirrored, arrow included.
    const SkinStrip strip{.start = m_left, .middle = m_middle, .end = m_right, .outline = true};
    if (strip.empty()) {
        paintParentBackground(window ? window->GetHWND() : nullptr, graphics->painter(),
                              QRect(0, 0, width, height));
        return;
    }
    strip.draw(*graphics, QRect(0, 0, width, height), Qt::Horizontal, MiddleFill::Stretched);
}

void CZeltComboBoxStateSkin::DrawCaption(CZeltWindow* window, CZeltGraphics* graphics)
{
    auto* combo = window ? qobject_cast<QComboBox*>(window->GetHWND()) : nullptr;
    if (!combo || !graphics)
        return;
    const int item = combo->currentIndex();
    if (item < 0)
        return;
    QPainter& painter = graphics->painter();
    painter.save();
    painter.setPen(colorFromColorRef(combo->isEnabled() ? kEnabledText : kDisabledText));
    painter.setFont(combo->font());
    QRect caption = m_caption;
    const QIcon icon = combo->itemIcon(item);
    if (!icon.isNull()) {
        const QSize size = combo->iconSize();
        const QPoint at(caption.left(), caption.top() + (caption.height() - size.height()) / 2);
        icon.paint(&painter, QRect(at, size));
        caption.setLeft(caption.left() + size.width() + kIconGap);
    }
    const QString text = combo->itemText(item);
    const QFontMetrics metrics(combo->font());
    // The box's own drawing is mirrored in a right-to-left layout, which aligns its left side.
    CZeltGraphics::DrawUprightText(
        painter, caption, textFormat(),
        metrics.elidedText(text, Qt::ElideRight, caption.width(), Qt::TextShowMnemonic));
    painter.restore();
}

// The four states.

CZeltComboBoxSkin::CZeltComboBoxSkin()
{
    SetSkinDef(m_DefaultSkinDef);
}

void CZeltComboBoxSkin::SetDefaultSkinDef(const CZeltComboBoxSkinDef& definition)
{
    m_DefaultSkinDef = definition;
}

void CZeltComboBoxSkin::SetSkinDef(CZeltComboBoxSkinDef definition)
{
    m_SkinDef = definition;
    for (std::size_t i = 0; i < m_states.size(); ++i)
        m_states[i].SetSkinDef(definition.m_States[i]);
}

void CZeltComboBoxSkin::Load(bool fromTheme)
{
    for (CZeltComboBoxStateSkin& state : m_states)
        state.Load(fromTheme);
}

void CZeltComboBoxSkin::Unload()
{
    for (CZeltComboBoxStateSkin& state : m_states)
        state.Unload();
}

void CZeltComboBoxSkin::Validate()
{
    for (CZeltComboBoxStateSkin& state : m_states)
        state.Validate();
}

bool CZeltComboBoxSkin::IsValid()
{
    return m_states[kComboNormal].IsValid() && m_states[kComboPressed].IsValid();
}

void CZeltComboBoxSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height)
{
    int index = kComboNormal;
    if (const auto* combo = dynamic_cast<const CZeltComboBoxCtrl*>(window)) {
        index = combo->GetState();
        if (index == kComboNormal && combo->HasFocus())
            index = kComboHot;
    }
    m_states[std::size_t(index)].Draw(window, graphics, width, height);
}

} // namespace ostrel
