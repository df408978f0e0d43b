#pragma once

#include "quenlolv/viewer/treeimages.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace logml {
class CLogObject;
class CLogObjectPtrArray;
} // namespace logml

namespace quenlolv {

/// Where an entry's element lies: which of the logs loaded since the last reset, and its index
/// there. Both are full-width numbers.
struct ObjectRef
{
    int log = -1;
    int object = -1;

    bool isValid() const { return log >= 0 && object >= 0; }
};

/// One item of the session tree: a fixed node (a category, or a side below Add, Mod or Del) or
/// an entry that shows one element of a log.
struct TreeItem
{
    int parent = -1;
    std::vector<int> children;
    QString text;
    TreeImage image = TreeImage::Default;
    bool bold = false;
    /// Entries only.
    ObjectRef object;
    /// Fixed nodes: the element type of the category, and the side of a side node (-1 for the
    /// category itself). -1 for entries.
    int kind = -1;
    int side = -1;
    /// Taken out of the tree by the pruning.
    bool removed = false;
    /// The viewer's own notice of the technical sections, whose text is markup.
    bool notice = false;

    bool isFixed() const { return kind >= 0; }
};

/// The session tree by category of the logs loaded since the last reset: the summary, the
/// warnings, the added, modified and deleted entries by side, conflicts, overwritten and matched
/// entries, and the technical sections, which are counted but not shown. Entries are counted per
/// category and side; a category that received entries since the last build is bold.
class CSessionTree
{
public:
    static constexpr int kKindCount = 17;
    static constexpr int kSideCount = 3;
    /// Texts of the language module: the id's string, "" without one.
    using StringSource = std::function<QString(std::uint32_t)>;

    explicit CSessionTree(StringSource strings);

    /// An empty tree of fixed nodes, every count 0.
    void Reset();
    /// Adds the log's elements as entries of log `logIndex`, and a notice of the technical
    /// sections it holds, which becomes an element of the log.
    void BuildTree(logml::CLogObjectPtrArray& log, int logIndex);
    /// Removes the side nodes and categories without entries, but for the summary.
    void PruneTree();

    int size() const { return int(m_items.size()); }
    const TreeItem& item(int index) const { return m_items[std::size_t(index)]; }
    void SetBold(int index, bool bold) { m_items[std::size_t(index)].bold = bold; }
    void SetText(int index, const QString& text) { m_items[std::size_t(index)].text = text; }
    /// The top-level items in order, without those pruned.
    std::vector<int> roots() const;
    /// The node of a category, or -1 when it is not in the tree.
    int categoryNode(int kind) const;
    /// The side node of Add, Mod or Del, or -1.
    int sideNode(int kind, int side) const;
    int summaryNode() const { return categoryNode(kSummaryKind); }
    /// The next item in preorder: the first child, else the next sibling of the item or of its
    /// nearest ancestor that has one; -1 after the last.
    int Successor(int index) const;
    /// The number of entries of a kind (a side for Add, Mod and Del; -1 for the total).
    int count(int kind, int side = -1) const;
    /// Whether only the summary node is left.
    bool isEmpty() const;

private:
    static constexpr int kSummaryKind = 1;

    int addItem(TreeItem item);
    void addFixedNodes();
    int addEntry(int parent, const QString& text, TreeImage image, ObjectRef object, bool bold);
    void addElement(logml::CLogObject& element, ObjectRef object);
    void addHiddenSectionsNotice(logml::CLogObjectPtrArray& log, int logIndex);
    void setNodeTexts();
    void SetNodeText(int kind, const QString& text);
    void setSideTexts(int kind);
    QString sideText(int kind, int side) const;
    /// The text followed by the count, when there is one.
    QString withCount(const QString& text, int count) const;
    int nextSibling(int index) const;

    StringSource m_strings;
    std::vector<TreeItem> m_items;
    std::array<int, kKindCount> m_categories{};
    std::array<std::array<int, kSideCount>, kKindCount> m_sides{};
    std::array<std::array<int, kSideCount + 1>, kKindCount> m_counts{};
    std::array<int, kKindCount> m_prevTotals{};
    std::vector<int> m_roots;
};

} // namespace quenlolv
