#pragma once

#include "ostrel/controls/tablayout.h"
#include "ostrel/controls/tabskin.h"
#include "ostrel/skin/zeltwindow.h"

#include <QByteArray>
#include <QIcon>
#include <QList>

class QStackedWidget;
class QTabWidget;

namespace ostrel {

/// A tab's fields as the tab control reads and writes them; `mask` names the fields that count.
struct KAVREL_EXPORT TabItem
{
    // The fields of `mask`.
    static constexpr std::uint32_t kText = 0x1, kImage = 0x2, kParam = 0x8, kState = 0x10;
    // The bits of `state`.
    static constexpr std::uint32_t kPressed = 0x1, kHighlighted = 0x2;

    std::uint32_t mask = 0;
    /// The state bits that `stateMask` names.
    std::uint32_t state = 0;
    std::uint32_t stateMask = 0;
    QString text;
    /// An index into the control's image list; −1 for none.
    int image = -1;
    /// The caller's bytes, as many as the control's item extra bytes.
    QByteArray param;
};

/// Asks a skinned tab control for its body's colour, answered as a COLORREF (0x00BBGGRR); 0
/// without a skin.
inline constexpr std::uint32_t kGetBackgroundColourMessage = 0x0467;

/// A skinned tab widget: its tab rows and body painted from one back buffer by a tab skin that
/// the caller owns, its tabs laid out by its own strip, in rows when the style is multi-line
/// (TCS_MULTILINE). Pages, selection and the change signals stay the tab widget's; a click or
/// the arrow keys choose a tab. With no valid skin it keeps the tab widget's own look.
class KAVREL_EXPORT CZeltTabCtrl : public CZeltWindowImpl<CZeltTabSkin>
{
public:
    static constexpr std::uint32_t TCS_MULTILINE = 0x0200;
    static constexpr std::uint32_t TCS_OWNERDRAWFIXED = 0x2000;

    CZeltTabCtrl() = default;
    ~CZeltTabCtrl() override;

    /// A new tab widget at the rectangle, attached; null when it cannot be made.
    QWidget* Create(QWidget* parent, const QRect& rectangle, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle = 0);
    /// False for no widget, one that is no tab widget, or when already attached. Tabs are at
    /// least 50 pixels wide and 24 high.
    bool SubclassWindow(QWidget* widget) override;
    QWidget* UnsubclassWindow(bool force) override;
    void SetSkin(CZeltTabSkin* skin) override;
    static QString GetWndClassName() { return QStringLiteral("SysTabControl32"); }

    // The tab control's questions and orders.
    int GetItemCount() const;
    bool GetItem(int index, QString& text) const;
    bool SetItem(int index, const QString& text);
    bool GetItemRect(int index, QRect& rectangle) const;
    int GetCurSel() const;
    /// The previous selection, or −1 for an index outside the tabs.
    int SetCurSel(int index);
    QSize SetItemSize(QSize size);
    void SetPadding(QSize padding);
    int GetRowCount() const;
    int GetCurFocus() const;
    void SetCurFocus(int index);
    int SetMinTabWidth(int width);
    /// A new tab with its page (an empty one when null); its index, or −1.
    int InsertItem(int index, const QString& text, QWidget* page = nullptr);
    /// The fields that the item's mask names; false for an index outside the tabs.
    bool GetItem(int index, TabItem& item) const;
    bool SetItem(int index, const TabItem& item);
    int InsertItem(int index, const TabItem& item, QWidget* page = nullptr);
    /// The pictures that tabs name by index; the tab widget shows them beside the texts while
    /// the skin does not paint.
    QList<QIcon> GetImageList() const { return m_images; }
    /// The previous list.
    QList<QIcon> SetImageList(const QList<QIcon>& images);
    /// Takes a picture out of the list; tabs that showed it show none, later ones move down.
    void RemoveImage(int index);
    /// How many bytes each tab keeps for its caller; only while there are no tabs.
    bool SetItemExtra(int bytes);
    bool HighlightItem(int index, bool highlight);
    bool DeleteItem(int index);
    bool DeleteAllItems();
    /// The body for a window rectangle, or (larger) the window rectangle for a body.
    void AdjustRect(bool larger, QRect& rectangle) const;
    /// The tab under a point of the control, or −1.
    int HitTest(QPoint point) const;

    QTabWidget* tabWidget() const;
    const CZeltTabLayout& layout() const { return m_layout; }

protected:
    QWidget* Create(const QString& className, QWidget* parent, const QRect& rectangle,
                    const QString& windowName, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle) override;
    bool WindowProc(QEvent* event) override;
    bool OnMessage(platform::MessageEvent* message) override;
    void OnPaint(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The body's background colour with red and blue exchanged; 0 without a skin.
    COLORREF OnGetBkclr() const;
    /// The skin's look while the skin is valid, the tab widget's own otherwise.
    void applyLook();
    void restoreStockLook(QTabWidget* tabs);
    void relayout();
    void placePages();
    QRect bodyRect() const;
    bool onMousePress(QMouseEvent* event);
    bool onKeyPress(QKeyEvent* event);
    QStackedWidget* pages() const;

    TabItem extrasOf(int index) const;
    void storeExtras(int index, const TabItem& extras);
    void showImage(int index);

    CZeltTabLayout m_layout;
    QList<QIcon> m_images;
    /// As large as a pointer-sized value of the caller, until the caller asks for another size.
    int m_itemExtra = int(sizeof(void*));
    int m_lastSelection = -1;
    bool m_placing = false;
    bool m_skinned = false;
    QMetaObject::Connection m_selectionWatch;
};

} // namespace ostrel
