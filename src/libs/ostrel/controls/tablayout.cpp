/*
 * Turns tab texts, a font and a width into one rectangle per tab. Layout measures the texts,
 * narrows them to one row with fittedToWidth or breaks them into rows with rowsOf, orders the rows
 * around the selected tab and stores the result. GetItemRect, HitTest and GetStripBottom only read
 * that stored result, so a changed size, padding, minimum or line mode shows after the next
 * Layout.
 */
#include "ostrel/controls/tablayout.h"

#include <QFontMetrics>

#include <algorithm>
#include <numeric>

namespace ostrel {

namespace {

/// Space before the first tab, so that the selected tab's wider picture fits.
constexpr int kLeftMargin = 2;

} // namespace

QSize CZeltTabLayout::SetItemSize(QSize size)
{
    return std::exchange(m_itemSize, size);
}

int CZeltTabLayout::SetMinTabWidth(int width)
{
    return std::exchange(m_minWidth, width < 0 ? kDefaultMinTabWidth : width);
}

// Widths 60, 100 and 200 in 300: a third is 100, so 60 stays; half of the remaining 240 is 120, so
// 100 stays; 140 is left for the last, which becomes the cap. When the minimum is larger than the
// fitting share, the row stays wider than the width.
std::vector<int> CZeltTabLayout::fittedToWidth(std::vector<int> widths, int width) const
{
    const auto total = [&widths] { return std::accumulate(widths.begin(), widths.end(), 0); };
    if (widths.empty() || total() <= width)
        return widths;
    // The widest tabs give way first, down to a common width that none goes below the minimum.
    std::vector<int> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    int cap = m_minWidth;
    int narrower = 0;
    for (std::size_t at = 0; at < sorted.size(); ++at) {
        const int wider = int(sorted.size() - at);
        const int fitting = (width - narrower) / wider;
        if (fitting < sorted[at]) {
            cap = std::max(m_minWidth, fitting);
            break;
        }
        narrower += sorted[at];
    }
    for (int& tab : widths)
        tab = std::min(tab, cap);
    return widths;
}

std::vector<std::vector<int>> CZeltTabLayout::rowsOf(const std::vector<int>& widths,
                                                     int width) const
{
    // There is one row even without tabs, as Layout divides by the row count. A tab wider than the
    // width gets a row of its own, since a row breaks only once it holds something.
    std::vector<std::vector<int>> rows(1);
    int used = 0;
    for (int index = 0; index < int(widths.size()); ++index) {
        const int tab = widths[std::size_t(index)];
        if (m_multiLine && !rows.back().empty() && used + tab > width) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(index);
        used += tab;
    }
    return rows;
}

void CZeltTabLayout::Layout(const QStringList& texts, const QFont& font, int width, int selected)
{
    const QFontMetrics metrics(font);
    std::vector<int> widths;
    for (const QString& text : texts) {
        const int natural = m_itemSize.width() > 0
                                ? m_itemSize.width()
                                : metrics.horizontalAdvance(text) + 2 * m_padding.width();
        widths.push_back(std::max(natural, m_minWidth));
    }
    const int available = std::max(1, width - 2 * kLeftMargin);
    // One row keeps every tab within reach: its texts are shortened rather than cut off.
    if (!m_multiLine)
        widths = fittedToWidth(std::move(widths), available);
    std::vector<std::vector<int>> rows = rowsOf(widths, available);
    m_rowCount = texts.isEmpty() ? 0 : int(rows.size());

    // The selected tab's row moves next to the body; the rows after it go on above.
    std::size_t selectedRow = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (std::find(rows[row].begin(), rows[row].end(), selected) != rows[row].end())
            selectedRow = row;
    }
    // Rows 0, 1, 2 with the selection in row 0 become 1, 2, 0; in row 2 they stay. With no tab
    // selected, row 0 goes to the bottom.
    std::rotate(rows.begin(),
                rows.begin() + std::ptrdiff_t(selectedRow + 1) % std::ptrdiff_t(rows.size()),
                rows.end());

    // Indexed by tab, not by drawing order, so reordering the rows leaves each tab's index valid.
    m_rectangles.assign(widths.size(), QRect());
    const int height = m_itemSize.height();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::vector<int>& tabs = rows[row];
        const int natural = std::accumulate(tabs.begin(), tabs.end(), 0, [&](int sum, int tab) {
            return sum + widths[std::size_t(tab)];
        });
        // Several rows fill the whole width, sharing what is left among their tabs.
        const int spare = rows.size() > 1 && !tabs.empty() ? std::max(0, available - natural) : 0;
        int x = kLeftMargin;
        for (std::size_t at = 0; at < tabs.size(); ++at) {
            // A spare of 20 among three tabs gives 7, 7 and 6, so the row ends exactly at the
            // available width.
            const int share =
                spare / int(tabs.size()) + (int(at) < spare % int(tabs.size()) ? 1 : 0);
            const int tabWidth = widths[std::size_t(tabs[at])] + share;
            m_rectangles[std::size_t(tabs[at])] =
                QRect(x, kTopMargin + int(row) * height, tabWidth, height);
            x += tabWidth;
        }
    }
}

QRect CZeltTabLayout::GetItemRect(int index) const
{
    if (index < 0 || index >= int(m_rectangles.size()))
        return QRect();
    return m_rectangles[std::size_t(index)];
}

int CZeltTabLayout::HitTest(QPoint point) const
{
    for (std::size_t index = 0; index < m_rectangles.size(); ++index) {
        if (m_rectangles[index].contains(point))
            return int(index);
    }
    return -1;
}

int CZeltTabLayout::GetStripBottom() const
{
    int bottom = 0;
    // Top plus height, as QRect::bottom() would be one less: two rows of 24 end at 50.
    for (const QRect& rectangle : m_rectangles)
        bottom = std::max(bottom, rectangle.top() + rectangle.height());
    return bottom;
}

} // namespace ostrel
