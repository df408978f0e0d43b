/*
 * Keeps the session tree as a flat vector of items that refer to each other by index. Reset lays
 * down the fixed nodes; BuildTree then appends a log's entries below them, updates the counts,
 * adds the notice and rewrites the node texts. PruneTree unlinks empty nodes but leaves them in
 * the vector, so an index stays valid until the next Reset. Several logs can be built one after
 * another, but before pruning: BuildTree needs the category nodes of the elements it adds, and
 * only Reset brings pruned ones back.
 */
#include "quenlolv/viewer/sessiontree.h"

#include "quenlolv/viewer/viewerstrings.h"

#include "logml/logobjectptrarray.h"
#include "platform/resources/formatmessage.h"
#include "syncmodel/timing/html.h"

namespace quenlolv {

namespace {

using namespace logml;

constexpr int kNoNode = -1;
// The slot after the sides in each row of m_counts: sides use 0 to 2, the total of the kind uses
// 3.
constexpr int kTotal = CSessionTree::kSideCount;

struct Category
{
    std::int16_t kind;
    TreeImage image;
    /// The string of the node's text; 0 for the technical sections, which have fixed names.
    std::uint32_t text;
    const char16_t* fixedText;
};

// In the order in which the nodes stand in the tree.
constexpr Category kCategories[] = {
    {kLogSum, TreeImage::Summary, kStringSummary, nullptr},
    {kLogWrn, TreeImage::Warnings, kStringWarnings, nullptr},
    {kLogAdd, TreeImage::Added, kStringAdded, nullptr},
    {kLogMod, TreeImage::Modified, kStringModified, nullptr},
    {kLogDel, TreeImage::Deleted, kStringDeleted, nullptr},
    {kLogCon, TreeImage::Conflict, kStringConflicts, nullptr},
    {kLogOvr, TreeImage::Overwritten, kStringOverwritten, nullptr},
    {kLogMat, TreeImage::Matched, kStringMatched, nullptr},
    {kLogInf, TreeImage::Default, kStringLogInformation, nullptr},
    {kLogCfg, TreeImage::Technical, 0, u"Configuration"},
    {kLogDbg, TreeImage::Technical, kStringDebug, nullptr},
    {kLogDbgXml, TreeImage::Technical, 0, u"Session Log"},
    {kLogCompVer, TreeImage::Technical, 0, u"Component Versions"},
    {kLogTmg, TreeImage::Technical, 0, u"Timing Log"},
};

struct Side
{
    std::uint32_t addedOrModified;
    std::uint32_t deleted;
    TreeImage image;
};

// Indexed by the side number that an element carries in m_nValue2, so the order of the rows is
// fixed by the logs.
constexpr Side kSides[CSessionTree::kSideCount] = {
    {kStringPhoneSide, kStringPhoneDeleted, TreeImage::PhoneSide},
    {kStringComputerSide, kStringComputerDeleted, TreeImage::ComputerSide},
    {kStringFilesSide, kStringFilesSide, TreeImage::Default},
};

/// The technical sections that the notice names, in its order.
struct HiddenSection
{
    std::int16_t kind;
    std::uint32_t text;
    const char16_t* fixedText;
};

// Component versions are counted but not listed here, so they alone bring up no notice.
constexpr HiddenSection kHiddenSections[] = {
    {kLogDbg, kStringDebug, nullptr},
    {kLogCfg, 0, u"Configuration"},
    {kLogDbgXml, 0, u"Session Log"},
    {kLogTmg, 0, u"Timing Log"},
};

bool hasSides(int kind)
{
    return kind == kLogAdd || kind == kLogMod || kind == kLogDel;
}

bool isWarning(int kind)
{
    return kind == kLogWrn || kind == kLogWrnUpd || kind == kLogWrnDev;
}

// A range test on the numeric values of the constants: any kind numbered between these two counts
// as technical.
bool isTechnical(int kind)
{
    return kind >= kLogDbg && kind <= kLogCompVer;
}

/// A title whose item goes on a line of its own, after a bare line feed, shows on one line too.
QString oneLine(QString text)
{
    // The pair goes first, so that a CR LF becomes one space and not two.
    text.replace(u"\r\n"_qs, u" "_qs);
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    return text;
}

} // namespace

CSessionTree::CSessionTree(StringSource strings)
    : m_strings(std::move(strings))
{
    Reset();
}

void CSessionTree::Reset()
{
    m_items.clear();
    m_roots.clear();
    // The kind itself is the index into these tables, so every kind used must be below kKindCount.
    // Kinds without a node of their own keep kNoNode.
    m_categories.fill(kNoNode);
    for (auto& sides : m_sides)
        sides.fill(kNoNode);
    for (auto& counts : m_counts)
        counts.fill(0);
    m_prevTotals.fill(0);
    addFixedNodes();
}

// The parent must already be in the vector, so a parent has a lower index than its children.
// Appending may move the items in memory: hold on to indices, not references, across this call.
int CSessionTree::addItem(TreeItem item)
{
    const int index = int(m_items.size());
    if (item.parent >= 0)
        m_items[std::size_t(item.parent)].children.push_back(index);
    else
        m_roots.push_back(index);
    m_items.push_back(std::move(item));
    return index;
}

void CSessionTree::addFixedNodes()
{
    for (const Category& category : kCategories) {
        TreeItem node;
        node.kind = category.kind;
        node.image = category.image;
        if (category.kind == kLogSum)
            node.text = platform::formatMessage(m_strings(kStringSummary), 0);
        const int index = addItem(std::move(node));
        m_categories[std::size_t(category.kind)] = index;
        if (!hasSides(category.kind))
            continue;
        // The side nodes are made before any entry, so they stand first below their category,
        // ahead of entries whose side is unknown.
        for (int side = 0; side < kSideCount; ++side) {
            TreeItem sideNode;
            sideNode.parent = index;
            sideNode.kind = category.kind;
            sideNode.side = side;
            sideNode.image = kSides[side].image;
            sideNode.text = sideText(category.kind, side);
            m_sides[std::size_t(category.kind)][std::size_t(side)] = addItem(std::move(sideNode));
        }
    }
}

int CSessionTree::addEntry(int parent, const QString& text, TreeImage image, ObjectRef object,
                           bool bold)
{
    TreeItem entry;
    entry.parent = parent;
    // A copy of its own, not the log object's shared text: made one after another, the titles
    // lie together in memory, and a page that lists every entry reads them from a few cache
    // lines, not from one cold line beside each object's values.
    entry.text = QString(text.constData(), text.size());
    entry.image = image;
    entry.object = object;
    entry.bold = bold;
    return addItem(std::move(entry));
}

void CSessionTree::addElement(CLogObject& element, ObjectRef object)
{
    const int kind = element.m_nType;
    const TreeImage dataImage = DataTypeImage(element.m_nValue1, element.m_nBookmarkKind);
    switch (kind) {
    case kLogSum:
        // Bit 0 of m_nValue1 makes a summary entry bold: a value of 3 does, 2 does not.
        addEntry(categoryNode(kind), element.m_strTitle, TreeImage::Summary, object,
                 (element.m_nValue1 & 1) != 0);
        ++m_counts[std::size_t(kind)][kTotal];
        break;
    case kLogAdd:
    case kLogMod:
    case kLogDel: {
        // An entry with a side outside the range hangs directly below the category and counts in
        // the total only. Three added entries with sides 0, 0 and 5 give the counts 2, 0, 0 and a
        // total of 3, so the total can exceed the sum of the sides.
        const int side = element.m_nValue2;
        const bool known = side >= 0 && side < kSideCount;
        const int parent = known ? sideNode(kind, side) : categoryNode(kind);
        addEntry(parent, element.m_strTitle, dataImage, object, false);
        if (known)
            ++m_counts[std::size_t(kind)][std::size_t(side)];
        ++m_counts[std::size_t(kind)][kTotal];
        break;
    }
    case kLogCon:
    case kLogMat:
    case kLogOvr:
        addEntry(categoryNode(kind), element.m_strTitle, dataImage, object, false);
        ++m_counts[std::size_t(kind)][kTotal];
        break;
    case kLogWrn:
    case kLogWrnUpd:
    case kLogWrnDev: {
        // An update warning has its data type in m_nValue2, where the other kinds use m_nValue1.
        const TreeImage image = kind == kLogWrnUpd
                                    ? DataTypeImage(element.m_nValue2, element.m_nBookmarkKind)
                                    : TreeImage::Warning;
        addEntry(categoryNode(kLogWrn), oneLine(element.m_strTitle), image, object, false);
        ++m_counts[kLogWrn][kTotal];
        break;
    }
    // Technical elements are counted for the notice but get no entry. Other kinds that reach this
    // point leave no trace, and the return skips the bold step, which needs a category node.
    default:
        if (isTechnical(kind))
            ++m_counts[std::size_t(kind)][kTotal];
        return;
    }
    // All three warning kinds share the count and the node of kLogWrn.
    const int counted = isWarning(kind) ? int(kLogWrn) : kind;
    if (m_counts[std::size_t(counted)][kTotal] > m_prevTotals[std::size_t(counted)])
        m_items[std::size_t(categoryNode(counted))].bold = true;
}

void CSessionTree::BuildTree(CLogObjectPtrArray& log, int logIndex)
{
    // The totals before this log are what addElement compares with: after 3 added entries from
    // earlier logs, the first one of this log makes 4 > 3 and turns the node bold. BuildTree does
    // not clear bold again; that takes SetBold or Reset.
    for (std::size_t kind = 0; kind < m_counts.size(); ++kind)
        m_prevTotals[kind] = m_counts[kind][kTotal];
    const int size = log.GetSize();
    for (int index = 0; index < size; ++index) {
        // A null element is skipped, but the index still advances, so each ObjectRef matches the
        // position in the log.
        if (CLogObject* element = log.GetAt(index))
            addElement(*element, ObjectRef{logIndex, index});
    }
    // Runs after the loop because it reads the counts made there, and before the node texts
    // because it raises the summary's count.
    addHiddenSectionsNotice(log, logIndex);
    setNodeTexts();
}

void CSessionTree::addHiddenSectionsNotice(CLogObjectPtrArray& log, int logIndex)
{
    QStringList lines;
    for (const HiddenSection& section : kHiddenSections) {
        if (m_counts[std::size_t(section.kind)][kTotal] != 0)
            lines.append(section.text ? m_strings(section.text)
                                      : QString::fromUtf16(section.fixedText));
    }
    if (lines.isEmpty())
        return;
    auto notice = std::make_unique<CLogObject>();
    notice->SetType(kLogSum);
    notice->m_strTitle = m_strings(kStringViewerTitle);
    notice->m_strText1 = m_strings(kStringHiddenSections) + syncmodel::HtmlBreaks(2)
                         + lines.join(syncmodel::HtmlBreaks(1));
    // Copied before the move, which leaves the pointer null. The log takes over the element, and
    // the index it returns lets the tree entry refer to it like any other.
    const QString title = notice->m_strTitle;
    const int index = log.Add(std::move(notice));
    // This bypasses addElement, so the notice is counted in the summary but does not make the
    // summary node bold.
    const int item =
        addEntry(summaryNode(), title, TreeImage::Summary, ObjectRef{logIndex, index}, false);
    m_items[std::size_t(item)].notice = true;
    ++m_counts[kLogSum][kTotal];
}

void CSessionTree::SetNodeText(int kind, const QString& text)
{
    const int node = categoryNode(kind);
    if (node < 0)
        return;
    // Starts from the plain text each time, so a later build replaces the old count instead of
    // appending a second one.
    m_items[std::size_t(node)].text = withCount(text, m_counts[std::size_t(kind)][kTotal]);
}

QString CSessionTree::sideText(int kind, int side) const
{
    return m_strings(kind == kLogDel ? kSides[side].deleted : kSides[side].addedOrModified);
}

QString CSessionTree::withCount(const QString& text, int count) const
{
    // A count of 0 leaves the bare text, without the format of kStringCountFormat.
    return count > 0 ? text + platform::formatMessage(m_strings(kStringCountFormat), count) : text;
}

/// A side's node counts its own entries, as its category counts all of them.
void CSessionTree::setSideTexts(int kind)
{
    for (int side = 0; side < kSideCount; ++side) {
        if (const int node = m_sides[std::size_t(kind)][std::size_t(side)]; node >= 0)
            m_items[std::size_t(node)].text =
                withCount(sideText(kind, side), m_counts[std::size_t(kind)][std::size_t(side)]);
    }
}

void CSessionTree::setNodeTexts()
{
    for (const Category& category : kCategories) {
        SetNodeText(category.kind, category.text ? m_strings(category.text)
                                                 : QString::fromUtf16(category.fixedText));
        if (hasSides(category.kind))
            setSideTexts(category.kind);
    }
}

void CSessionTree::PruneTree()
{
    // Unlinks an item from its parent or from the roots and keeps it in m_items. Each index may be
    // detached only once, since erase needs the position that find returns.
    auto detach = [this](int index) {
        TreeItem& item = m_items[std::size_t(index)];
        item.removed = true;
        std::vector<int>& siblings =
            item.parent >= 0 ? m_items[std::size_t(item.parent)].children : m_roots;
        siblings.erase(std::find(siblings.begin(), siblings.end(), index));
    };
    // Sides go before categories: a category that loses its last side node here has no children
    // left and is removed by the loop below.
    for (int kind : {int(kLogAdd), int(kLogMod), int(kLogDel)}) {
        for (int side = 0; side < kSideCount; ++side) {
            // A reference, so that the table entry itself is cleared and sideNode() no longer
            // returns the pruned node.
            int& node = m_sides[std::size_t(kind)][std::size_t(side)];
            if (node >= 0 && m_items[std::size_t(node)].children.empty()) {
                detach(node);
                node = kNoNode;
            }
        }
    }
    // A copy, because detach erases from m_roots during the loop.
    const std::vector<int> roots = m_roots;
    for (int root : roots) {
        const TreeItem& item = m_items[std::size_t(root)];
        // The summary stays even without entries, and isEmpty() relies on it as the last root.
        if (item.children.empty() && item.kind != kSummaryKind) {
            detach(root);
            m_categories[std::size_t(item.kind)] = kNoNode;
        }
    }
}

std::vector<int> CSessionTree::roots() const
{
    return m_roots;
}

int CSessionTree::categoryNode(int kind) const
{
    if (kind < 0 || kind >= kKindCount)
        return kNoNode;
    return m_categories[std::size_t(kind)];
}

int CSessionTree::sideNode(int kind, int side) const
{
    if (!hasSides(kind) || side < 0 || side >= kSideCount)
        return kNoNode;
    return m_sides[std::size_t(kind)][std::size_t(side)];
}

int CSessionTree::count(int kind, int side) const
{
    // A negative side asks for the total. Only Add, Mod and Del fill the side slots, so a side of
    // another kind gives 0.
    if (kind < 0 || kind >= kKindCount || side >= kSideCount)
        return 0;
    return m_counts[std::size_t(kind)][side < 0 ? kTotal : std::size_t(side)];
}

// Can be true only after PruneTree, since until then the other category nodes are roots as well.
bool CSessionTree::isEmpty() const
{
    return m_roots.size() == 1 && m_items[std::size_t(m_roots.front())].children.empty();
}

int CSessionTree::nextSibling(int index) const
{
    const TreeItem& item = m_items[std::size_t(index)];
    const std::vector<int>& siblings =
        item.parent >= 0 ? m_items[std::size_t(item.parent)].children : m_roots;
    // Siblings are in index order, since items are appended.
    const auto next = std::upper_bound(siblings.begin(), siblings.end(), index);
    return next == siblings.end() ? kNoNode : *next;
}

// With no children, the loop climbs from the item towards its root and takes the first next
// sibling it meets: after the last entry of a side comes the next side node, and after the last
// side the next category. The index must be valid; a full walk starts at the first of roots().
int CSessionTree::Successor(int index) const
{
    const TreeItem& item = m_items[std::size_t(index)];
    if (!item.children.empty())
        return item.children.front();
    for (int current = index; current >= 0; current = m_items[std::size_t(current)].parent) {
        const int next = nextSibling(current);
        if (next >= 0)
            return next;
    }
    return kNoNode;
}

} // namespace quenlolv
