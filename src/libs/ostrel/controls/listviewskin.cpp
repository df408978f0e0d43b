/*
 * Holds the looks of the list's outline and of its header. The outline skin draws itself, while
 * the header skin only supplies colours, measures and fonts to the code that paints the header.
 * Its title colour is read from the theme at construction, but its fonts exist only between Load
 * and Unload.
 */
#include "ostrel/controls/listviewskin.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/skin/zeltwindow.h"

#include <QFrame>

namespace ostrel {

namespace {

constexpr int kHeaderFontHeight = 19;
constexpr int kTextFontHeight = 15;

} // namespace

const CZeltListViewSkinDef CZeltListViewSkin::m_DefaultSkinDef{};
const CZeltListViewHeaderSkinDef CZeltListViewHeaderSkin::m_DefaultSkinDef{};

CZeltListViewSkin::CZeltListViewSkin()
{
    // In a constructor the virtual call resolves to this class's own SetSkinDef, which copies the
    // shared default, so later changes to one skin leave the default alone.
    SetSkinDef(m_DefaultSkinDef);
}

void CZeltListViewSkin::SetSkinDef(CZeltListViewSkinDef definition)
{
    m_SkinDef = definition;
}

void CZeltListViewSkin::Validate()
{
    m_validity = kValid;
}

void CZeltListViewSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height)
{
    QWidget* widget = window ? window->GetHWND() : nullptr;
    if (!widget || !graphics)
        return;
    QSize client = widget->size();
    if (const auto* frame = qobject_cast<const QFrame*>(widget))
        client = frame->contentsRect().size();
    // Half of what the buffer has beyond the client on each axis: 204 by 104 around 200 by 100
    // gives a corner of 2 by 2, and equal sizes give 0 and a plain rectangle.
    const QSize corner((width - client.width()) / 2, (height - client.height()) / 2);
    drawGradientOutline(*graphics, QSize(width, height), corner, m_SkinDef.m_clrOutlineTop,
                        m_SkinDef.m_clrOutlineBottom);
}

CZeltListViewHeaderSkin::CZeltListViewHeaderSkin()
{
    SetSkinDef(m_DefaultSkinDef);
    ModuleHandle theme = CResHandler::instance().GetThemeInstance();
    if (!theme)
        theme = CResHandler::instance().GetThemeInstance();
    // Read into a local, so that the member keeps its initial 0 when there is no theme or the
    // colour does not load.
    COLORREF colour = 0;
    if (theme && CStrColorLoader::instance().LoadColor(theme, kTextColourId, colour))
        m_textColour = colour;
}

void CZeltListViewHeaderSkin::SetSkinDef(CZeltListViewHeaderSkinDef definition)
{
    m_SkinDef = definition;
}

void CZeltListViewHeaderSkin::Load()
{
    m_headerFont = suiteFont(kHeaderFontHeight, QFont::Normal);
    m_textFont = suiteFont(kTextFontHeight, QFont::Normal);
}

void CZeltListViewHeaderSkin::Unload()
{
    // Pointers handed out by headerFont() and textFont() point into these optionals and must not
    // be used after this.
    m_headerFont.reset();
    m_textFont.reset();
}

void CZeltListViewHeaderSkin::Validate()
{
    if (m_headerFont && m_textFont)
        m_validity = kValid;
}

} // namespace ostrel
