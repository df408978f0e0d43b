#pragma once

#include "platform/export.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <vector>

namespace ostrel {

/// The tab strip of a skinned tab control: places tabs in rows above the body, as wide as their
/// text with padding but no narrower than the minimum. Tabs that do not fit one row go on to
/// further rows, each stretched to the whole width, and the row of the selected tab lies next to
/// the body. A tab control that is not multi-line keeps one row, its widest tabs narrowed until
/// the row fits, none below the minimum.
class KAVREL_EXPORT CZeltTabLayout
{
public:
    /// The first row's top; the selected tab rises into it.
    static constexpr int kTopMargin = 2;

    void SetMultiLine(bool on) { m_multiLine = on; }
    bool IsMultiLine() const { return m_multiLine; }
    /// A width of 0 takes the text's; the height is every row's. The previous size.
    QSize SetItemSize(QSize size);
    void SetPadding(QSize padding) { m_padding = padding; }
    /// The previous minimum; a negative width restores the default.
    int SetMinTabWidth(int width);

    /// Lays the texts out within a width, the selected tab's row next to the body.
    void Layout(const QStringList& texts, const QFont& font, int width, int selected);

    int GetItemCount() const { return int(m_rectangles.size()); }
    /// An empty rectangle outside the list.
    QRect GetItemRect(int index) const;
    int GetRowCount() const { return m_rowCount; }
    /// The tab under the point, or −1.
    int HitTest(QPoint point) const;
    /// Where the body starts: the bottom of the lowest row.
    int GetStripBottom() const;

    static constexpr int kDefaultMinTabWidth = 50;
    static constexpr int kDefaultHeight = 24;

private:
    std::vector<std::vector<int>> rowsOf(const std::vector<int>& widths, int width) const;
    /// The widths narrowed, the widest first, so that together they fit the width.
    std::vector<int> fittedToWidth(std::vector<int> widths, int width) const;

    bool m_multiLine = false;
    QSize m_itemSize{0, kDefaultHeight};
    QSize m_padding{6, 3};
    int m_minWidth = kDefaultMinTabWidth;
    int m_rowCount = 0;
    std::vector<QRect> m_rectangles;
};

} // namespace ostrel
