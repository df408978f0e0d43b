/*
 * Dresses skins, buttons and a dialog in the pictures of one test skin. Every picture comes from
 * the module behind skinModule(), under an id worked out from a first id and an index.
 * FramedDialog fills its own skin when it is built and fills its caption and message box buttons
 * in the overrides that receive them.
 */
#include "skinfixture.h"

#include "quenlolv/toolkit/skinmessagebox.h"

#include <QCoreApplication>

namespace skintests {

using quenlolv::CSkinButton;
using quenlolv::CSkinData;

const platform::ResourceModule* skinModule()
{
    // Loaded on the first call and kept, whatever the result, for all later ones. The path needs a
    // running QCoreApplication, so this must not be called during static initialisation.
    static const platform::ResourceModule* module = platform::ResourceModule::load(
        QCoreApplication::applicationDirPath() + u"/QuenloLV_TestSkin.zrg"_qs);
    return module;
}

void fillFramedSkin(CSkinData& skin)
{
    skin.m_mode = CSkinData::kFramed;
    skin.m_backgroundDrawMode = CSkinData::kTile;
    skin.m_background.LoadFromResource(skinModule(), picture::kBackground);
    for (int piece = 0; piece < CSkinData::kFramePieces; ++piece)
        skin.m_frame[piece].LoadFromResource(skinModule(),
                                             picture::kFirstFramePiece + std::uint32_t(piece));
    skin.m_grip.LoadFromResource(skinModule(), picture::kGrip);
}

void fillButtonStates(CSkinButton& button, std::initializer_list<int> states)
{
    for (const int state : states) {
        // The state's number picks both the array slot and the picture group, so the two orders
        // must agree: state 1 uses ids 153, 154 and 155. States not listed keep their pictures.
        const std::uint32_t first = picture::kFirstButtonState + std::uint32_t(state) * 3;
        button.m_leftCaps[state].LoadFromResource(skinModule(), first);
        button.m_middles[state].LoadFromResource(skinModule(), first + 1);
        button.m_rightCaps[state].LoadFromResource(skinModule(), first + 2);
    }
    button.m_normalText = 0xFFFFFF;
    button.m_hoverText = 0xFFFFFF;
    button.m_pressedText = 0xFFFFFF;
    button.m_disabledText = 0x404040;
}

void fillCaptionButton(CSkinButton& button, int index)
{
    // Index 2 starts at 138: normal 138, pressed 139, hover 141. The third id of each group is
    // skipped.
    const std::uint32_t first = picture::kFirstCaptionButton + std::uint32_t(index) * 4;
    button.m_middles[CSkinButton::kNormal].LoadFromResource(skinModule(), first);
    button.m_middles[CSkinButton::kPressed].LoadFromResource(skinModule(), first + 1);
    button.m_middles[CSkinButton::kHover].LoadFromResource(skinModule(), first + 3);
}

QRgb colourAt(const QImage& image, int x, int y)
{
    // Dropping the alpha lets the result be compared with plain colours such as kFrameColours.
    return image.pixel(x, y) & RGB_MASK;
}

FramedDialog::FramedDialog(QWidget* parent)
    : CSkinDlg(0, parent)
{
    fillFramedSkin(*this);
    SetSkinned(1);
    // Only sets the template; the test still has to call Create().
    SetTemplate(quenlolv::InMemoryTemplate());
}

void FramedDialog::SkinCaptionButton(CSkinButton* button, int index)
{
    fillCaptionButton(*button, index);
}

void FramedDialog::SkinMessageBoxButton(CSkinButton* button)
{
    if (fillsMessageBoxButtons)
        fillButtonStates(*button,
                         {CSkinButton::kNormal, CSkinButton::kPressed, CSkinButton::kHover});
}

void FramedDialog::ShowSystemMenu(const QPoint&)
{
    // Counts the request without calling the base, so no menu opens and a test can read the
    // number.
    ++systemMenus;
}

} // namespace skintests
