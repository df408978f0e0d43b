#include "ostrel/frame/captionbutton.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/skin/resourcemanager.h"

namespace ostrel {

namespace {

struct TypeEntry
{
    std::uint32_t normal, hover, pressed;
    std::uint32_t command;
};

constexpr TypeEntry kTypes[] = {
    {32534, 32535, 32536, CZeltCaptionButtonCtrl::kCloseCommand},
    {32502, 32503, 32504, CZeltCaptionButtonCtrl::kCloseCommand},
    {32532, 32531, 32533, CZeltCaptionButtonCtrl::kMaximizeCommand},
    {32505, 32506, 32507, CZeltCaptionButtonCtrl::kMinimizeCommand},
    {0, 0, 0, CZeltCaptionButtonCtrl::kAppIconCommand},
};
constexpr int kStartRight = 50;
constexpr int kStartBottom = 20;

} // namespace

CZeltCaptionButtonStateSkin::~CZeltCaptionButtonStateSkin()
{
    Unload();
}

void CZeltCaptionButtonStateSkin::Load()
{
    Unload();
    CZeltResourceManager::LoadBitmapW(&m_bitmap, CZeltLib::m_hInstRes, m_SkinDef.m_nBitmapId, 0);
    Validate();
}

void CZeltCaptionButtonStateSkin::Unload()
{
    if (m_bitmap)
        CZeltResourceManager::UnloadBitmap(&m_bitmap);
}

void CZeltCaptionButtonStateSkin::Validate()
{
    m_validity = (m_SkinDef.m_nBitmapId != 0 && !m_bitmap) ? kInvalid : kValid;
}

void CZeltCaptionButtonStateSkin::Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height)
{
    if (!m_bitmap || !graphics)
        return;
    // The picture fills its button, which may be smaller than the picture (a program's icon).
    const QRect whole(0, 0, m_bitmap->GetWidth(), m_bitmap->GetHeight());
    const QRect target = width > 0 && height > 0 ? QRect(0, 0, width, height) : whole;
    graphics->DrawImage(m_bitmap, target, whole);
}

void CZeltCaptionButtonSkin::SetSkinDef(CZeltCaptionButtonSkinDef definition)
{
    m_SkinDef = definition;
    m_states[0].SetSkinDef(definition.m_Normal);
    m_states[1].SetSkinDef(definition.m_Hover);
    m_states[2].SetSkinDef(definition.m_Pressed);
}

void CZeltCaptionButtonSkin::Load()
{
    for (auto& state : m_states)
        state.Load();
}

void CZeltCaptionButtonSkin::Unload()
{
    for (auto& state : m_states)
        state.Unload();
}

void CZeltCaptionButtonSkin::Validate()
{
    for (auto& state : m_states)
        state.Validate();
}

bool CZeltCaptionButtonSkin::IsValid()
{
    return std::all_of(std::begin(m_states), std::end(m_states),
                       [](auto& state) { return state.IsValid(); });
}

void CZeltCaptionButtonSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width,
                                  int height)
{
    auto* button = dynamic_cast<CZeltCaptionButtonCtrl*>(window);
    if (button)
        m_states[std::clamp(button->GetGraphicalState(), 0, 2)].Draw(window, graphics, width,
                                                                     height);
}

std::optional<CZeltCaptionButtonSkinDef> CZeltCaptionButtonCtrl::definitionOf(int type)
{
    if (type < kCloseOnly || type > kMinimize)
        return std::nullopt;
    const TypeEntry& entry = kTypes[type];
    return CZeltCaptionButtonSkinDef{{entry.normal}, {entry.hover}, {entry.pressed}};
}

std::uint32_t CZeltCaptionButtonCtrl::commandOf(int type)
{
    return type >= kCloseOnly && type <= kAppIcon ? kTypes[type].command : 0;
}

CZeltCaptionButtonCtrl::~CZeltCaptionButtonCtrl()
{
    QWidget* widget = UnsubclassWindow(true);
    m_ownedSkin.reset();
    delete widget;
}

QWidget* CZeltCaptionButtonCtrl::Create(QWidget* parent, int type, QPoint position)
{
    if (m_hWnd)
        return m_hWnd;
    const ModuleHandle saved = CZeltLib::m_hInstRes;
    CZeltLib::m_hInstRes = CResHandler::instance().GetThemeInstance();
    const std::optional<CZeltCaptionButtonSkinDef> definition = definitionOf(type);
    const std::uint32_t id = commandOf(type);
    constexpr std::uint32_t kChildVisibleClipped = 0x54000000;
    QWidget* widget = CZeltWindowImpl::Create(
        QStringLiteral("Button"), parent,
        QRect(position, QSize(kStartRight - position.x(), kStartBottom - position.y())), QString(),
        id, kChildVisibleClipped);
    if (widget) {
        widget->setFocusPolicy(Qt::NoFocus);
        m_ownedSkin = std::make_unique<CZeltCaptionButtonSkin>();
        if (definition) {
            m_ownedSkin->SetSkinDef(*definition);
            m_ownedSkin->Load();
        }
        SetSkin(m_ownedSkin.get());
        if (definition)
            SizeToContent();
        SetControlId(id);
    }
    CZeltLib::m_hInstRes = saved;
    return widget;
}

void CZeltCaptionButtonCtrl::SizeToContent()
{
    const CZeltBitmap* normal = m_ownedSkin ? m_ownedSkin->normalBitmap() : nullptr;
    if (m_hWnd)
        m_hWnd->resize(normal ? QSize(normal->GetWidth(), normal->GetHeight()) : QSize(0, 0));
}

void CZeltCaptionButtonCtrl::OnPaint(QPaintEvent* event)
{
    const bool pushed = m_state & kPushed;
    m_graphicalState = pushed && m_hot ? 2 : !pushed && m_hot ? 1 : 0;
    paintButton(event);
}

} // namespace ostrel
