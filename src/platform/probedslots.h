#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

/// The slots of a hash table that keeps each entry in the slot its hash leads to (its home) or in
/// the first free one after it (open addressing with linear probing). Beside the slots lies one
/// byte for each, a mark of seven bits of its entry's hash, or 0 while it is free: a walk reads
/// these marks, eight at a time, which for a hundred thousand entries fit in a processor's own
/// cache, and looks into a slot only where the mark is the one looked for. So finding an entry
/// reads its slot and seldom any other, and finding that there is none reads only marks, but for
/// one slot in 128 of those passed, whose mark is the same by chance. Freeing a slot moves the
/// entries after it back, so no marks of removed entries are left.
///
/// `Traits` says what hash a filled slot was placed by: `static std::size_t hashOf(const Slot&)`.
/// A default `Slot` is what a free slot holds. Entries move when the slots grow or change.
template<typename Slot, typename Traits>
class ProbedSlots
{
public:
    static constexpr std::size_t kNone = ~std::size_t(0);

    ProbedSlots() = default;
    ProbedSlots(const ProbedSlots&) = delete;
    ProbedSlots& operator=(const ProbedSlots&) = delete;
    /// Leaves `other` empty.
    ProbedSlots(ProbedSlots&& other) noexcept
        : m_marks(std::exchange(other.m_marks, {}))
        , m_slots(std::exchange(other.m_slots, {}))
        , m_count(std::exchange(other.m_count, 0))
    {}
    ProbedSlots& operator=(ProbedSlots&& other) noexcept
    {
        m_marks = std::exchange(other.m_marks, {});
        m_slots = std::exchange(other.m_slots, {});
        m_count = std::exchange(other.m_count, 0);
        return *this;
    }

    /// The index of the slot of `hash` that `matches` accepts, or kNone.
    template<typename Matches>
    std::size_t find(std::size_t hash, const Matches& matches) const
    {
        if (m_count == 0)
            return kNone;
        const std::uint8_t mark = markOf(hash);
        for (std::size_t group = home(hash);; group = (group + kGroup) & mask()) {
            const std::uint64_t marks = groupAt(group);
            for (std::uint64_t same = bytesEqualTo(marks, mark); same != 0; same &= same - 1) {
                const std::size_t index = (group + firstByte(same)) & mask();
                if (matches(m_slots[index]))
                    return index;
            }
            // An entry lies no further than the first free slot after its home.
            if (freeBytes(marks) != 0)
                return kNone;
        }
    }

    /// Puts `slot`, filed under `hash`, in place of the one that `matches` accepts, or in a slot
    /// of its own; answers where it lies, until the slots next change.
    template<typename Matches>
    std::size_t put(std::size_t hash, const Matches& matches, Slot slot)
    {
        if (const std::size_t found = find(hash, matches); found != kNone) {
            m_slots[found] = std::move(slot);
            return found;
        }
        reserve(m_count + 1);
        ++m_count;
        return place(hash, std::move(slot));
    }

    /// Frees the filled slot at `index`.
    void free(std::size_t index)
    {
        setMark(index, kFree);
        m_slots[index] = {};
        --m_count;
        closeGap(index);
    }

    bool isEmpty() const { return m_count == 0; }
    qsizetype count() const { return m_count; }
    const Slot& operator[](std::size_t index) const { return m_slots[index]; }
    Slot& operator[](std::size_t index) { return m_slots[index]; }

    /// Makes room for `count` entries, so that filing that many grows the slots no more.
    void reserve(qsizetype count)
    {
        if (std::size_t(count) * 8 > m_slots.size() * kMostFilledEighths)
            resize(slotsFor(count));
    }

    /// Visits every filled slot, in no particular order.
    template<typename Visit>
    void forEach(const Visit& visit) const
    {
        for (std::size_t index = 0; index < m_slots.size(); ++index) {
            if (m_marks[index] != kFree)
                visit(m_slots[index]);
        }
    }

private:
    static constexpr std::uint8_t kFree = 0;
    /// Marks read at a time; the first kGroup - 1 are repeated after the last, so that a group
    /// read near the end goes on at the start.
    static constexpr std::size_t kGroup = 8;
    static constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    static constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;
    /// Slots filled at most to this fraction (numerator over 8). A fuller table is smaller, so
    /// that more of it stays in the caches among many entries, which gains more than the longer
    /// walks over the marks cost.
    static constexpr std::size_t kMostFilledEighths = 7;
    static constexpr std::size_t kFewestSlots = 8;

    static std::size_t slotsFor(qsizetype count)
    {
        std::size_t slotCount = kFewestSlots;
        while (slotCount * kMostFilledEighths / 8 < std::size_t(count))
            slotCount *= 2;
        return slotCount;
    }

    /// The top seven bits of the hash, as the low ones choose the home.
    static std::uint8_t markOf(std::size_t hash)
    {
        return std::uint8_t(0x80 | (hash >> (8 * sizeof(std::size_t) - 7)));
    }

    /// The high bit of each byte of `marks` that is kFree: the others all have it.
    static std::uint64_t freeBytes(std::uint64_t marks) { return ~marks & kHighBits; }

    /// The high bit of each byte of `marks` that equals `mark`, and of no other.
    static std::uint64_t bytesEqualTo(std::uint64_t marks, std::uint8_t mark)
    {
        const std::uint64_t difference = marks ^ (std::uint64_t(mark) * 0x0101010101010101u);
        // A byte's low seven bits plus 0x7F reach its high bit unless they are all 0; no byte
        // carries into the next.
        return ~(((difference & kLowBits) + kLowBits) | difference) & kHighBits;
    }

    /// The place of the first byte whose high bit is set in `bytes`, which is not 0.
    static std::size_t firstByte(std::uint64_t bytes) { return std::countr_zero(bytes) / 8; }

    /// The marks of the kGroup slots from `index`, the first in the lowest byte.
    std::uint64_t groupAt(std::size_t index) const
    {
        return qFromLittleEndian<std::uint64_t>(m_marks.data() + index);
    }

    void setMark(std::size_t index, std::uint8_t mark)
    {
        m_marks[index] = mark;
        if (index < kGroup - 1)
            m_marks[m_slots.size() + index] = mark;
    }

    std::size_t mask() const { return m_slots.size() - 1; }
    std::size_t home(std::size_t hash) const { return hash & mask(); }
    std::size_t next(std::size_t index) const { return (index + 1) & mask(); }

    /// Puts `slot` in the first free slot from the home of `hash`, and answers where.
    std::size_t place(std::size_t hash, Slot slot)
    {
        std::size_t group = home(hash);
        while (freeBytes(groupAt(group)) == 0)
            group = (group + kGroup) & mask();
        const std::size_t index = (group + firstByte(freeBytes(groupAt(group)))) & mask();
        setMark(index, markOf(hash));
        m_slots[index] = std::move(slot);
        return index;
    }

    void resize(std::size_t slotCount)
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slotCount));
        const std::vector<std::uint8_t> oldMarks =
            std::exchange(m_marks, std::vector<std::uint8_t>(slotCount + kGroup - 1, kFree));
        for (std::size_t index = 0; index < old.size(); ++index) {
            if (oldMarks[index] != kFree)
                place(Traits::hashOf(old[index]), std::move(old[index]));
        }
    }

    void closeGap(std::size_t gap)
    {
        // Every entry after the gap, up to the next free slot, moves back into it unless that
        // would put it before its home: each stays reachable from its home with no free slot
        // between.
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t index = next(gap); m_marks[index] != kFree; index = next(index)) {
            const std::size_t fromHome = (index - home(Traits::hashOf(m_slots[index]))) & mask;
            const std::size_t fromGap = (index - gap) & mask;
            if (fromHome >= fromGap) {
                setMark(gap, m_marks[index]);
                setMark(index, kFree);
                m_slots[gap] = std::exchange(m_slots[index], {});
                gap = index;
            }
        }
    }

    /// One for each slot: kFree, or markOf the hash of its entry; then the first kGroup - 1 again.
    std::vector<std::uint8_t> m_marks;
    /// A power of two in size, or empty.
    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};

} // namespace platform
