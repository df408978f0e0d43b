#pragma once

#include "installer/controls/windowbase.h"

#include <QImage>

#include <memory>
#include <vector>

namespace installer {

class CInstallerScrollBar;

/// The drop-down list of a combo box: rows of one line with an optional 16 x 16 picture, chosen
/// with the mouse or the keys, scrolled with the skinned scroll bar. It hides itself when it
/// loses the focus and tells its owner.
class CInstallerListBox : public CWindowBase
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 15;
    static constexpr int kInset = 3;
    /// The height that shows so many rows whole, inside the border and its insets.
    static constexpr int HeightFor(int rows) { return kRowHeight * rows + 2 * kInset; }

    CInstallerListBox(CWindowBase* owner, const QRect& rect, int controlId);
    ~CInstallerListBox() override;

    int AddItem(const QString& text, const QImage& image, int data);
    /// The chosen row, -1 for none; its text and data go to the arguments.
    int GetSelection(QString& text, int& data) const;
    int Select(int index);
    void SetFont(const QFont& font) { m_font = font; }
    int GetCount() const { return int(m_items.size()); }
    int VisibleRows() const { return (height() - 1) / kRowHeight; }
    bool IsScrollBarShown() const;

    void OnVScroll(int code, int position) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Item
    {
        QImage picture;
        QString text;
        int data = 0;
    };

    void Choose(int index);
    void ScrollIntoView(int index);
    void UpdateScrollBar();
    int RowAt(QPoint point) const;
    void Close();

    CWindowBase* m_owner;
    std::vector<Item> m_items;
    int m_selected = -1;
    int m_hot = -1;
    int m_first = 0;
    int m_hoverTimer = 0;
    QFont m_font;
    std::unique_ptr<CInstallerScrollBar> m_scrollBar;
};

/// The combo box of the language dialog and of the package rows: a skinned face with the chosen
/// text and a drop-down list. A new choice goes to the parent as a command with notification 1.
class CInstallerComboBox : public CWindowBase
{
    Q_OBJECT

public:
    /// The command that the list sends when it loses the focus.
    static constexpr int kListClosed = 1124;

    CInstallerComboBox(CWindowBase* parent, const QRect& rect, int controlId);
    ~CInstallerComboBox() override;

    int AddItem(const QString& text, const QImage& image, int data);
    int GetSelection(QString& text, int& data) const;
    int Select(int index);
    void SetFont(const QFont& font);
    void SetListHeight(int height);
    void SetListWidth(int width);
    void ShowList(int index);
    CInstallerListBox* List() const { return m_list.get(); }
    QString CurrentText() const { return m_text; }

    /// Every combo box made after this call draws the compact look of the package rows.
    static void SetCompactLook(bool on);

    bool Command(int id, int notification = 0) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetFaceState(int state);
    /// The skin's pictures of the box; false, drawing nothing, where the skin cannot give them.
    bool PaintCompact(QPainter& painter);
    bool PaintFace(QPainter& painter);
    /// The style's combo box in their place.
    void PaintBuiltIn(QPainter& painter);

    CWindowBase* m_parent;
    int m_state = 0;
    QString m_text;
    QFont m_font;
    bool m_compact;
    bool m_listOpened = false;
    std::unique_ptr<CInstallerListBox> m_list;
};

} // namespace installer
