#pragma once

#include <QList>
#include <QRect>

namespace corbane {

/// Where the headers and items of a thumbnail view lie, in content coordinates. No question costs
/// more than the groups and the grid lines that it touches.
///
/// A flat list is a single section without a header; a grouped one has a section for each group.
class ThumbnailLayout
{
public:
    static constexpr int kHeaderHeight = 25;
    /// Between items, and around the grid.
    static constexpr int kItemMargin = 20;
    /// Between a header and its first line of items.
    static constexpr int kHeaderMargin = 10;

    /// Neighbouring items of one section.
    struct Run
    {
        int section;
        int first;
        int last;
    };

    ThumbnailLayout(QSize itemSize, int width);

    void setFlat(int itemCount);
    void addGroup(int itemCount, bool expanded);

    int height() const { return m_height; }
    /// Empty for a section that does not exist.
    QRect headerRect(int section) const;
    QRect itemRect(int section, int item) const;

    /// The sections whose header touches `area`.
    QList<int> headersIn(const QRect& area) const;
    /// The items that touch `area`, in order. Collapsed groups have none.
    QList<Run> itemsIn(const QRect& area) const;

private:
    struct Section
    {
        int gridTop;
        int itemCount;
        bool expanded;
    };

    int lineCount(int itemCount) const;
    void appendItemsIn(const QRect& area, int section, QList<Run>& runs) const;

    QSize m_itemSize;
    QSize m_pitch;
    int m_width;
    int m_itemsPerLine;
    int m_height = 0;
    bool m_hasHeaders = true;
    QList<Section> m_sections;
};

} // namespace corbane
