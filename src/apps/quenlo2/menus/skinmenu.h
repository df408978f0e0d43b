#pragma once

#include "quenlo2/menus/skinpopupmenu.h"

#include "platform/resources/menu.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <memory>

namespace quenlo2 {

/// A self-drawn menu bar of a menu's top-level items in flat colours. A click opens the item's
/// popup below it; the command chosen there is posted to the bar's parent as WM_COMMAND.
class CSkinMenu : public QWidget
{
public:
    static constexpr int kMaxItems = CSkinPopupMenu::kMaxItems;
    static constexpr int kFirstItemLeft = 3;
    static constexpr int kItemPadding = 3;

    explicit CSkinMenu(QWidget* parent);
    ~CSkinMenu() override;

    /// The menu whose top-level items the bar shows; popups made for an earlier menu go.
    void SetMenu(const platform::Menu& menu);
    void SetColours(const QColor& background, const QColor& text);
    void SetHidePrefix(bool hide) { m_bHidePrefix = hide; }

    const platform::Menu& sourceMenu() const { return m_menu; }
    /// The box of top-level item `index`, as the bar last drew it; empty before.
    QRect itemRect(int index) const;
    CSkinPopupMenu* popup(int index) const;
    bool isMenuOpen() const { return m_nMenuOpen != 0; }
    bool hidesPrefix() const { return m_bHidePrefix; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void openItemAt(QPoint point);
    int itemAt(QPoint point) const;

    platform::Menu m_menu;
    QColor m_background;
    QColor m_text;
    std::array<std::unique_ptr<CSkinPopupMenu>, kMaxItems> m_popups;
    std::array<QRect, kMaxItems> m_itemRects;
    int m_nMenuOpen = 0;
    bool m_bHidePrefix = true;
};

} // namespace quenlo2
