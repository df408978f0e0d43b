/*
 * Computes header and item rectangles for a wrapped grid by arithmetic alone. The sections are
 * built first, by one setFlat or by addGroup calls from top to bottom, and each stores the y of
 * its first item line. The rectangle queries start from that y, and the area queries invert the
 * same arithmetic to find cell numbers.
 */
#include "corbane/views/thumbnaillayout.h"

#include <algorithm>

namespace corbane {
namespace {

// Both ends are included, so a span whose last lies before its first is empty.
struct Span
{
    int first;
    int last;
};

/// Which of `count` cells, each `size` long and starting every `pitch` from 0, touch `from`..`to`.
Span cellsTouching(int from, int to, int size, int pitch, int count)
{
    // With size 100 and pitch 120, cell 0 covers 0 to 99. A start of 99 gives cell 0, and 100
    // gives cell 1. An area of 100 to 119 lies in the gap and yields 1 to 0, which is empty.
    const int first = from < size ? 0 : (from - size) / pitch + 1;
    const int last = to < 0 ? -1 : to / pitch;
    return {first, std::min(last, count - 1)};
}

} // namespace

// Negative sizes become zero, which keeps the pitch at 20 or more and the divisions by it valid.
ThumbnailLayout::ThumbnailLayout(QSize itemSize, int width)
    : m_itemSize(itemSize.expandedTo({0, 0}))
    , m_pitch(m_itemSize + QSize(kItemMargin, kItemMargin))
    , m_width(width)
    , m_itemsPerLine(std::max(1, width / m_pitch.width()))
{}

void ThumbnailLayout::setFlat(int itemCount)
{
    m_hasHeaders = false;
    m_sections = {{kItemMargin, itemCount, true}};
    m_height = kItemMargin + m_pitch.height() * std::max(1, lineCount(itemCount));
}

void ThumbnailLayout::addGroup(int itemCount, bool expanded)
{
    m_height += kHeaderHeight;
    // The grid top is stored for a collapsed group too, since headerRect counts back from it.
    m_sections.append({m_height + kHeaderMargin, itemCount, expanded});
    if (expanded && itemCount > 0)
        m_height += kHeaderMargin + m_pitch.height() * lineCount(itemCount);
}

QRect ThumbnailLayout::headerRect(int section) const
{
    if (!m_hasHeaders || section < 0 || section >= m_sections.size())
        return {};
    return {0, m_sections[section].gridTop - kHeaderMargin - kHeaderHeight, m_width, kHeaderHeight};
}

QRect ThumbnailLayout::itemRect(int section, int item) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    const Section& grid = m_sections[section];
    if (!grid.expanded)
        return {QPoint(0, grid.gridTop), m_itemSize};
    return {QPoint(kItemMargin + m_pitch.width() * (item % m_itemsPerLine),
                   grid.gridTop + m_pitch.height() * (item / m_itemsPerLine)),
            m_itemSize};
}

QList<int> ThumbnailLayout::headersIn(const QRect& area) const
{
    QList<int> sections;
    for (int section = 0; section < m_sections.size(); ++section) {
        if (headerRect(section).intersects(area))
            sections.append(section);
    }
    return sections;
}

QList<ThumbnailLayout::Run> ThumbnailLayout::itemsIn(const QRect& area) const
{
    QList<Run> runs;
    for (int section = 0; section < m_sections.size(); ++section) {
        if (m_sections[section].expanded && !area.isEmpty())
            appendItemsIn(area, section, runs);
    }
    return runs;
}

int ThumbnailLayout::lineCount(int itemCount) const
{
    return (itemCount + m_itemsPerLine - 1) / m_itemsPerLine;
}

void ThumbnailLayout::appendItemsIn(const QRect& area, int section, QList<Run>& runs) const
{
    const Section& grid = m_sections[section];
    // Shifted so that cell 0 starts at 0, as cellsTouching expects.
    const QRect inGrid = area.translated(-kItemMargin, -grid.gridTop);
    const Span columns = cellsTouching(inGrid.left(), inGrid.right(), m_itemSize.width(),
                                       m_pitch.width(), m_itemsPerLine);
    const Span lines = cellsTouching(inGrid.top(), inGrid.bottom(), m_itemSize.height(),
                                     m_pitch.height(), lineCount(grid.itemCount));

    for (int line = lines.first; line <= lines.last; ++line) {
        const int first = line * m_itemsPerLine + columns.first;
        const int last = std::min(line * m_itemsPerLine + columns.last, grid.itemCount - 1);
        // Six items at four per line, asked for columns 2 and 3, give 2 to 3 and then 6 to 5,
        // which is dropped.
        if (first > last)
            continue;
        if (!runs.isEmpty() && runs.back().section == section && runs.back().last == first - 1)
            runs.back().last = last;
        else
            runs.append({section, first, last});
    }
}

} // namespace corbane
