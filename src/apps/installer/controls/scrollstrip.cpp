#include "installer/controls/scrollstrip.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/scrollbar.h"
#include "installer/controls/skinimage.h"

namespace installer {
namespace {

enum StripImage : int { kDownFace = 760, kUpFace = 761 };
constexpr int kScrollBarId = 0xBABA;
/// The strip keeps 2 pixels clear of the list's right edge.
constexpr int kRightMargin = 13;
/// The bar begins below the up button.
constexpr int kBarTop = 11;

/// A scroll button shows the same face in every state.
std::unique_ptr<CImageButton> MakeButton(CWindowBase* list, int id, int face)
{
    auto button = std::make_unique<CImageButton>(list, id);
    for (int state = kButtonDisabled; state <= kButtonFocused; ++state)
        button->SetStateFace(state, face);
    button->SetButtonType(kFacesOwn);
    button->SetBuiltInArrow(face == kUpFace ? Qt::UpArrow : Qt::DownArrow);
    const QImage picture = SkinImage(face);
    button->resize(picture.isNull() ? QSize(CScrollStrip::kWidth, kBarTop) : picture.size());
    button->setFocusPolicy(Qt::NoFocus);
    button->SetAccState(kStateInvisible);
    return button;
}

} // namespace

CScrollStrip::CScrollStrip(CWindowBase* list, int upId, int downId, Margins margins, int page)
{
    const int left = list->width() - kRightMargin;
    const int height = list->height();
    m_upButton = MakeButton(list, upId, kUpFace);
    m_upButton->SetPosition(left, 0);
    m_downButton = MakeButton(list, downId, kDownFace);
    m_downButton->SetPosition(left, height - margins.downButton);
    m_bar = std::make_unique<CInstallerScrollBar>(
        list, list, QRect(left, kBarTop, kWidth, height - margins.barBottom - kBarTop),
        kScrollBarId);
    m_bar->SetRange(0, 1);
    m_bar->SetPage(page);
    m_bar->SetLine(page);
    m_bar->setFocusPolicy(Qt::NoFocus);
}

CScrollStrip::~CScrollStrip() = default;

bool CScrollStrip::IsShown() const
{
    return !m_bar->isHidden();
}

void CScrollStrip::Hide()
{
    m_bar->hide();
    m_upButton->hide();
    m_downButton->hide();
}

} // namespace installer
