#pragma once

#include "logml/sortprefix.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace logml {

class CLogObject;

/// The elements of a log in order, kept in blocks so that an element is reached and inserted at
/// any position in logarithmic time: a log read back in sort order does not move the whole list
/// for each element. Each element's sort key starts beside it, as it was when the element came
/// in or at the last `refreshPrefixes`.
class ElementStore
{
public:
    ElementStore();
    ~ElementStore();
    ElementStore(const ElementStore&) = delete;
    ElementStore& operator=(const ElementStore&) = delete;

    /// The block that held the last place looked up through it: a look-up inside the same block
    /// needs no walk down the tree of block sizes. Made anew by each change of the store.
    class Cursor
    {
        friend class ElementStore;
        std::size_t m_block = 0;
        int m_start = 0;
        int m_end = 0;
    };

    int size() const { return m_size; }
    CLogObject* at(int index) const;
    /// The element's place and the start of its key, in one look-up; null outside the list.
    /// `cursor` is that of a run of look-ups with no change of the store between them.
    const SortPrefix* prefixAt(int index, CLogObject** element, Cursor& cursor) const;
    /// The first place of which `before(prefix, element)` is false, where it is true of every
    /// place before that one and false of every place after it: a halving search over the
    /// blocks' first elements, then one within a block.
    template<typename Before>
    int partitionPoint(Before before) const;
    /// 0 <= index <= size.
    void insert(int index, std::unique_ptr<CLogObject> element);
    void append(std::unique_ptr<CLogObject> element) { insert(m_size, std::move(element)); }
    /// Deletes every element, keeping the empty places.
    void deleteElements();
    /// Takes the start of every element's key anew, after keys were made or changed.
    void refreshPrefixes();
    void clear();

private:
    /// One cache line, so that a probe of a sorted insertion reads one line.
    struct alignas(64) Entry
    {
        SortPrefix prefix;
        std::unique_ptr<CLogObject> element;
    };
    static_assert(sizeof(Entry) == 64);
    using Block = std::vector<Entry>;

    /// The block that holds `index`, and the index within it.
    std::pair<std::size_t, int> locate(int index) const;
    std::pair<std::size_t, int> locate(int index, Cursor& cursor) const;
    /// The place of the block's first element.
    int startOf(std::size_t block) const;
    void addToCount(std::size_t block, int delta);
    void rebuildCounts();
    void splitIfFull(std::size_t block);

    std::vector<Block> m_blocks;
    /// A Fenwick tree over the blocks' sizes.
    std::vector<int> m_counts;
    int m_size = 0;
};

template<typename Before>
int ElementStore::partitionPoint(Before before) const
{
    const auto isBefore = [&](const Entry& entry) {
        return before(entry.prefix, entry.element.get());
    };
    // The first block whose first element is not before; the point lies in the block ahead.
    const auto block =
        std::partition_point(m_blocks.begin(), m_blocks.end(),
                             [&](const Block& each) { return isBefore(each.front()); });
    if (block == m_blocks.begin())
        return 0;
    const Block& candidate = *std::prev(block);
    const auto inside = std::partition_point(candidate.begin() + 1, candidate.end(), isBefore);
    return startOf(std::size_t(std::prev(block) - m_blocks.begin()))
           + int(inside - candidate.begin());
}

} // namespace logml
