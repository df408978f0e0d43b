#pragma once

#include "platform/resources/menu.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QEventLoop;

namespace quenlo2 {

/// A self-drawn popup of a menu's items in flat colours, for windows whose skin the system's
/// menus would not match. Track shows it and runs its own loop until an item is chosen (its
/// command) or the popup is left (0). A sub-menu opens a popup of its own beside it.
class CSkinPopupMenu : public QWidget
{
public:
    static constexpr int kMaxItems = 50;
    static constexpr int kItemHeight = 16;
    static constexpr int kTopMargin = 3;
    static constexpr int kTextMargin = 5;
    static constexpr int kWidthMargin = 20;
    static constexpr int kHeightMargin = 6;
    /// A separator is its item's box less this much above and below.
    static constexpr int kSeparatorInset = 7;

    explicit CSkinPopupMenu(bool hidePrefix);
    ~CSkinPopupMenu() override;

    void SetColours(const QColor& background, const QColor& highlightBackground, const QColor& text,
                    const QColor& highlightText);
    /// Loads the language library's menu `menuId` unless a menu is set, then makes the window,
    /// owned by `owner`, whose font it draws with. False without a menu.
    bool CreatePopup(std::uint32_t menuId, QWidget* owner);
    /// Shows `menu`, which it keeps a copy of.
    bool CreateForMenu(const platform::MenuItem& menu, QWidget* owner);
    /// Shows the popup with its top-left corner there (its top-right in a right-to-left layout)
    /// and answers the chosen command, 0 when none was chosen.
    std::uint32_t Track(int x, int y);
    /// Hides the popup and ends its loop with `result`.
    void Close(std::uint32_t result);
    /// While the popup runs, the owner's flag is 1.
    void SetOpenFlag(int* flag) { m_pOpenFlag = flag; }

    const platform::MenuItem& sourceMenu() const { return m_menu; }
    int selectedIndex() const { return m_nSelected; }
    bool hidesPrefix() const { return m_bHidePrefix; }
    bool isTracking() const { return m_loop != nullptr; }
    /// The popup of item `index`'s sub-menu once it has been opened.
    CSkinPopupMenu* childPopup(int index) const;
    /// The box of item `index` in the popup's coordinates.
    QRect itemRect(int index) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool createWindow(QWidget* owner);
    void closeChildren();
    void clickAt(QPoint point);
    void chooseItem(int index, int clickY);
    bool chooseByMnemonic(QChar typed);
    void moveSelection(int step);
    int itemAt(QPoint point) const;
    bool isSelectable(int index) const;
    void drawItem(QPainter& painter, int index, int hovered);

    platform::MenuItem m_menu;
    bool m_bOwnsMenu = false;
    int m_nSelected = -1;
    bool m_bKeyboardMode = false;
    QColor m_background;
    QColor m_highlightBackground;
    QColor m_text;
    QColor m_highlightText;
    QColor m_disabled;
    std::array<std::unique_ptr<CSkinPopupMenu>, kMaxItems> m_children;
    std::optional<QFont> m_boldFont;
    bool m_bHidePrefix;
    int* m_pOpenFlag = nullptr;
    int m_nChildOpen = 0;
    QPointer<QWidget> m_owner;
    QEventLoop* m_loop = nullptr;
    std::uint32_t m_nResult = 0;
};

} // namespace quenlo2
