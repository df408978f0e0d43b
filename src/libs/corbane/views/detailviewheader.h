#pragma once

#include "platform/export.h"

#include <QHeaderView>

class CDetailView;
class QMenu;

/// The detail view's header. A button at the end of a section opens the column's sort, group and
/// filter menu; the context menu shows and hides columns. It honours the columns' ColumnFlag bits.
class KAVREL_EXPORT CDetailViewHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit CDetailViewHeader(QWidget* parent = nullptr);

    void enableColumnCustomizeMenu(bool enable) { m_columnCustomizeMenuEnabled = enable; }
    void enableSortGroupMenu(bool enable) { m_sortGroupMenuEnabled = enable; }

    /// Sorts the model once and moves the sort indicator to match.
    void sortModel(int section, Qt::SortOrder order);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int section) const override;

private:
    CDetailView* view() const;
    QRect groupButtonRect(int section) const;
    QRect adjustToGroupButtonRect(QRect sectionRect) const;
    /// Follows the pointer: the section under it, and the one whose group button is under it.
    void trackHover(const QPoint& position);
    bool isColumnLocked(int visualIndex) const;

    void openSectionMenu(int section);
    void addArrangeActions(QMenu& menu, int section);
    void addFilterActions(QMenu& menu, int section);
    // The menu's actions work on m_buttonHoverSection, the section whose menu is open.
    void onSortTriggered();
    void onGroupTriggered(bool checked);
    /// Drops the group filters of the section.
    void onClearTriggered();
    void onSetColumnHidden(int column);

    /// The section whose group button is under the pointer, and so the one whose menu opens.
    int m_buttonHoverSection = -1;
    int m_hoverSection = -1;
    /// While the menu is open the pointer has left, but its section stays the hovered one.
    bool m_menuOpen = false;
    int m_pressedVisualIndex = -1;
    bool m_columnCustomizeMenuEnabled = true;
    bool m_sortGroupMenuEnabled = true;
};
