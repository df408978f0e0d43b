/*
 * Keeps a segment tree in one array: node n has children 2n and 2n+1, and the leaves, one per
 * place, start at m_leaves. Set refreshes a leaf's ancestors, so that FirstOverlap can skip whole
 * ranges by their bounds.
 */
#include "sync/synch/shadow/timeindex.h"

namespace synch {

void CTimeIndex::Reset(int size)
{
    m_size = size;
    m_leaves = 1;
    // Size 5 gives 8 leaves; the spare ones stay empty and never match.
    while (m_leaves < size)
        m_leaves *= 2;
    m_nodes.assign(std::size_t(2 * m_leaves), Bounds{});
}

CTimeIndex::Bounds CTimeIndex::combined(const Bounds& left, const Bounds& right)
{
    if (!left.any)
        return right;
    if (!right.any)
        return left;
    return {true, std::min(left.leastStart, right.leastStart),
            std::max(left.greatestEnd, right.greatestEnd)};
}

void CTimeIndex::Set(int place, const QString& start, const QString& end)
{
    if (place < 0 || place >= m_size)
        return;
    std::size_t node = std::size_t(m_leaves + place);
    m_nodes[node] = start.isEmpty() ? Bounds{} : Bounds{true, start, end};
    for (node /= 2; node >= 1; node /= 2)
        m_nodes[node] = combined(m_nodes[2 * node], m_nodes[2 * node + 1]);
}

int CTimeIndex::FirstOverlap(const QString& start, const QString& end) const
{
    if (m_size == 0)
        return -1;
    return firstIn(1, 0, m_leaves, start, end);
}

int CTimeIndex::firstIn(int node, int from, int to, const QString& start, const QString& end) const
{
    const Bounds& bounds = m_nodes[std::size_t(node)];
    if (!bounds.any || !(bounds.leastStart < end) || !(bounds.greatestEnd > start))
        return -1;
    if (to - from == 1)
        return from;
    const int middle = (from + to) / 2;
    // A range can pass on bounds from different places: spans 1–2 and 8–9 combine to 1–9, which
    // meets 4–5 though neither does. Hence the right half is still tried.
    if (const int left = firstIn(2 * node, from, middle, start, end); left >= 0)
        return left;
    return firstIn(2 * node + 1, middle, to, start, end);
}

} // namespace synch
