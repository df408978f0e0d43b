/*
 * Keeps a log's elements in a vector of blocks, with a Fenwick tree over the block sizes that
 * turns a position into a block and an offset. Look-ups go through locate; an insertion finds its
 * block, updates the tree along one path, and splits the block once it reaches 128 entries. Code
 * that adds a block must call rebuildCounts before the next locate, because m_counts needs one
 * slot for each block.
 */
#include "logml/elementstore.h"

#include "logml/logobject.h"

namespace logml {
namespace {

constexpr std::size_t kBlockSize = 64;

} // namespace

ElementStore::ElementStore() = default;
ElementStore::~ElementStore() = default;

std::pair<std::size_t, int> ElementStore::locate(int index) const
{
    // The first block whose running total passes the index, found down the tree.
    std::size_t position = 0;
    int remaining = index;
    std::size_t step = 1;
    while (step * 2 <= m_counts.size())
        step *= 2;
    // With blocks of 64, 70 and 64 entries the tree holds 64, 134 and 64. Index 140 passes 134 at
    // step 2, leaving 6, and stops before 64 at step 1: block 2, offset 6. An index equal to the
    // size would run past the last block, so callers rule it out first.
    for (; step > 0; step /= 2) {
        const std::size_t next = position + step;
        if (next <= m_counts.size() && m_counts[next - 1] <= remaining) {
            position = next;
            remaining -= m_counts[next - 1];
        }
    }
    return {position, remaining};
}

std::pair<std::size_t, int> ElementStore::locate(int index, Cursor& cursor) const
{
    // A new cursor has an empty range, so its first look-up misses and fills it.
    if (index >= cursor.m_start && index < cursor.m_end)
        return {cursor.m_block, index - cursor.m_start};
    const auto [block, offset] = locate(index);
    cursor.m_block = block;
    cursor.m_start = index - offset;
    cursor.m_end = cursor.m_start + int(m_blocks[block].size());
    return {block, offset};
}

CLogObject* ElementStore::at(int index) const
{
    if (index < 0 || index >= m_size)
        return nullptr;
    const auto [block, offset] = locate(index);
    return m_blocks[block][std::size_t(offset)].element.get();
}

const SortPrefix* ElementStore::prefixAt(int index, CLogObject** element, Cursor& cursor) const
{
    if (index < 0 || index >= m_size)
        return nullptr;
    const auto [block, offset] = locate(index, cursor);
    const Entry& entry = m_blocks[block][std::size_t(offset)];
    *element = entry.element.get();
    return &entry.prefix;
}

int ElementStore::startOf(std::size_t block) const
{
    int start = 0;
    // i & (~i + 1) is the lowest set bit of i. For block 3 this adds slots 2 and 1, which is 64 +
    // 134 = 198 with the sizes of locate's example.
    for (std::size_t i = block; i > 0; i -= i & (~i + 1))
        start += m_counts[i - 1];
    return start;
}

void ElementStore::addToCount(std::size_t block, int delta)
{
    for (std::size_t i = block + 1; i <= m_counts.size(); i += i & (~i + 1))
        m_counts[i - 1] += delta;
}

void ElementStore::rebuildCounts()
{
    m_counts.assign(m_blocks.size(), 0);
    for (std::size_t block = 0; block < m_blocks.size(); ++block) {
        m_counts[block] += int(m_blocks[block].size());
        // A slot is complete when the loop reaches it and is then added to its parent, block 0 to
        // 1 and block 1 to 3, so one pass is enough.
        const std::size_t parent = block + ((block + 1) & (~(block + 1) + 1));
        if (parent < m_counts.size())
            m_counts[parent] += m_counts[block];
    }
}

void ElementStore::splitIfFull(std::size_t block)
{
    if (m_blocks[block].size() < 2 * kBlockSize)
        return;
    Block upper(std::make_move_iterator(m_blocks[block].begin() + kBlockSize),
                std::make_move_iterator(m_blocks[block].end()));
    m_blocks[block].resize(kBlockSize);
    m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(block) + 1, std::move(upper));
    rebuildCounts();
}

void ElementStore::insert(int index, std::unique_ptr<CLogObject> element)
{
    if (index < 0 || index > m_size)
        return;
    std::size_t block = 0;
    int offset = 0;
    if (index == m_size) {
        // Appending opens a new block at 64 entries, so a log that arrives in order causes no
        // splits.
        if (m_blocks.empty() || m_blocks.back().size() >= kBlockSize) {
            m_blocks.emplace_back();
            rebuildCounts();
        }
        block = m_blocks.size() - 1;
        offset = int(m_blocks.back().size());
    } else {
        std::tie(block, offset) = locate(index);
    }
    const SortPrefix prefix = SortPrefix::of(element.get());
    m_blocks[block].insert(m_blocks[block].begin() + offset, Entry{prefix, std::move(element)});
    ++m_size;
    addToCount(block, 1);
    splitIfFull(block);
}

void ElementStore::deleteElements()
{
    // m_size and the counts stay, so at() gives null for a place that is still inside the list.
    for (Block& block : m_blocks) {
        for (Entry& entry : block) {
            entry.element.reset();
            entry.prefix = {};
        }
    }
}

void ElementStore::refreshPrefixes()
{
    for (Block& block : m_blocks) {
        for (Entry& entry : block)
            entry.prefix = SortPrefix::of(entry.element.get());
    }
}

void ElementStore::clear()
{
    m_blocks.clear();
    m_counts.clear();
    m_size = 0;
}

} // namespace logml
