#pragma once

#include "ostrel/frame/menubarbutton.h"

#include "platform/resources/menu.h"

#include <QMenu>
#include <QPointer>

#include <memory>
#include <vector>

class QKeyEvent;
class QShortcut;

namespace ostrel {

/// The bar's colours: ARGB words, but for the two item texts (0x00BBGGRR).
struct CZeltMenuBarSkinDef
{
    std::uint32_t barBackground = 0x00000000;
    std::uint32_t itemText = 0x00505050;
    std::uint32_t disabledText = 0x00CECECE;
    std::uint32_t separator = 0xFFDADADA;
    std::uint32_t itemBackground = 0xFFFFFFFF;
    std::uint32_t selectedBackground = 0xFF73BEFF;
    std::uint32_t selectedSubmenuBackground = 0xFFE5E5E5;
    std::uint32_t arrow = 0xFF595959;
    std::uint32_t disabledArrow = 0xFFBDBDBD;
};

class KAVREL_EXPORT CZeltMenuBarSkin
    : public CZeltBaseSkinImpl<CZeltMenuBarSkin, CZeltMenuBarSkinDef>
{
public:
    static CZeltMenuBarSkinDef m_DefaultSkinDef;
    static void SetDefaultSkinDef(CZeltMenuBarSkinDef definition) { m_DefaultSkinDef = definition; }

    CZeltMenuBarSkin();

    void Load() override;
    void Validate() override { m_validity = kValid; }
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    const QFont& popupFont() const { return m_font; }

private:
    QFont m_font;
};

/// The height and weight of the menus' font for the language: larger for Chinese and Thai.
KAVREL_EXPORT QFont menuFont(int defaultHeight);

/// A window's menu as a strip of flat buttons, one per top-level item, whose popups are drawn in
/// the skin's colours. Alt and a mnemonic open a popup; Left and Right move to the next one;
/// chosen commands reach the command target as WM_COMMAND.
class KAVREL_EXPORT CZeltMenuBarCtrl : public CZeltWindowImpl<CZeltMenuBarSkin>
{
public:
    static constexpr int kHeight = 30;
    static constexpr std::uint32_t kBarId = 0xFFF;
    static constexpr std::uint32_t kFirstButtonId = 0x1000;

    enum Message : std::uint32_t {
        WM_MENUBAR_OPENPOPUP = 0x07E8,
        WM_MENUBAR_BUTTONDOWN = 0x07E9,
        WM_MENUBAR_BUTTONUP = 0x07EA,
        WM_MENUBAR_BUTTONMOVE = 0x07EB,
    };
    /// What the command target hears of its menu, sent. A popup's two carry its item (a
    /// platform::MenuItem*, whose items the target may change) in wParam; WM_INITMENUPOPUP has
    /// the item's position in its menu in lParam. The loop's two have 1 in wParam.
    enum MenuNotification : std::uint32_t {
        WM_INITMENUPOPUP = 0x0117,
        WM_UNINITMENUPOPUP = 0x0125,
        WM_ENTERMENULOOP = 0x0211,
        WM_EXITMENULOOP = 0x0212,
    };

    CZeltMenuBarCtrl();
    ~CZeltMenuBarCtrl() override;

    /// The bar under the parent's top-left point; null when it cannot be made.
    QWidget* Create(const platform::Menu& menu, QWidget* parent, QPoint topLeft,
                    QWidget* commandTarget);
    const platform::Menu& GetSourceMenu() const { return m_menu; }
    int buttonCount() const { return int(m_buttons.size()); }
    CZeltMenuBarButtonCtrl* button(int index) const;
    /// The popup being shown, or null.
    QMenu* openPopup() const { return m_popup; }
    /// The mnemonics, in item order: letter and button index.
    const std::vector<std::pair<QChar, int>>& accelerators() const { return m_accelerators; }
    /// 1 when the key is Alt and the mnemonic of an item, whose popup it then opens, as the bar's
    /// shortcuts do for the keys that reach its window; 0 for any other event or without
    /// mnemonics. For programs that see keys before the window does.
    int TranslateMenuAccelerator(const QKeyEvent* key);

protected:
    bool WindowProc(QEvent* event) override;
    bool OnMessage(platform::MessageEvent* message) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateAcceleratorTable(QChar mnemonic, int index);
    void placeButtons();
    void OnAcceleratorCommand(int index);
    void OnMouseDownOnBarButton(CZeltMenuBarButtonCtrl* button);
    void OnMouseMoveOnBarButton(CZeltMenuBarButtonCtrl* button);
    void OnOpenPopup(int index);
    bool filterPopup(QEvent* event);
    void switchPopup(int index, bool byKeyboard);
    int indexOf(const CZeltMenuBarButtonCtrl* button) const;
    std::unique_ptr<QMenu> buildPopup(platform::MenuItem& item, int level, int position);
    void fillPopup(QMenu* popup, platform::MenuItem& item);
    void sendCommand(std::uint32_t id);

    QPointer<QWidget> m_target;
    std::vector<std::unique_ptr<CZeltMenuBarButtonCtrl>> m_buttons;
    CZeltMenuBarButtonCtrl* m_openButton = nullptr;
    platform::Menu m_menu;
    std::vector<std::pair<QChar, int>> m_accelerators;
    /// Children of the window, which may be destroyed before the bar.
    std::vector<QPointer<QShortcut>> m_shortcuts;
    bool m_closedByClick = false;
    bool m_keyboardSwitch = false;
    QPoint m_switchCursor;
    QPointer<QMenu> m_popup;
    /// Where the open popup's right edge stands in a right-to-left layout, on the screen.
    std::optional<int> m_rightEdge;
    std::unique_ptr<CZeltMenuBarSkin> m_ownedSkin;
};

} // namespace ostrel
