#pragma once

#include "quenlolv/toolkit/skinbutton.h"
#include "quenlolv/toolkit/skindlg.h"

#include "platform/resources/resourcemodule.h"

#include <gtest/gtest.h>

namespace skintests {

/// The pictures of the test skin, by id.
namespace picture {
inline constexpr std::uint32_t kBackground = 100;
inline constexpr std::uint32_t kLogo = 101;
inline constexpr std::uint32_t kFirstFramePiece = 110;
inline constexpr std::uint32_t kGrip = 120;
/// Normal, pressed, -, hover of each caption button, in steps of 4.
inline constexpr std::uint32_t kFirstCaptionButton = 130;
/// Left cap, middle and right cap of normal, pressed, disabled and hover, in steps of 3.
inline constexpr std::uint32_t kFirstButtonState = 150;
inline constexpr std::uint32_t kProgressBackground = 170;
inline constexpr std::uint32_t kProgressBar = 171;
inline constexpr std::uint32_t kMissing = 999;
} // namespace picture

/// The frame pieces' colours as they are painted, in the skin's order.
inline constexpr QRgb kFrameColours[] = {0x102030, 0x203040, 0x304050, 0x405060,
                                         0x506070, 0x607080, 0x708090, 0x8090a0};

const platform::ResourceModule* skinModule();

/// Gives a skin the test skin's background, frame pieces and grip.
void fillFramedSkin(quenlolv::CSkinData& skin);
/// Gives a button the pictures of the states given, among normal, pressed, disabled and hover.
void fillButtonStates(quenlolv::CSkinButton& button, std::initializer_list<int> states);
/// The caption button pictures of an index (close, maximise, restore, minimise).
void fillCaptionButton(quenlolv::CSkinButton& button, int index);

/// The pixel's colour without its alpha.
QRgb colourAt(const QImage& image, int x, int y);

/// A framed dialog of the test skin whose caption buttons and message box buttons take its
/// pictures.
class FramedDialog : public quenlolv::CSkinDlg
{
public:
    explicit FramedDialog(QWidget* parent = nullptr);

    void SkinCaptionButton(quenlolv::CSkinButton* button, int index) override;
    void SkinMessageBoxButton(quenlolv::CSkinButton* button) override;

    bool maximised() const { return m_maximised != 0; }
    QSize initialSize() const { return m_initialSize; }

    bool fillsMessageBoxButtons = true;
    int systemMenus = 0;

protected:
    void ShowSystemMenu(const QPoint& position) override;
};

} // namespace skintests
