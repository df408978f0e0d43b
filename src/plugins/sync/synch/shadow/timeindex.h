#pragma once

#include <QString>

#include <vector>

namespace synch {

/// Time spans of entries by their place in the entity list, for finding the first one, in list
/// order, that shares time with a given span. Starts and ends are date texts of whatever form the
/// entries hold and compare as texts, so a span is only ever tested as "starts before the given
/// end and ends after the given start"; nothing assumes that a start comes before its end.
class CTimeIndex
{
public:
    /// `size` places, none holding a span.
    void Reset(int size);
    int GetSize() const { return m_size; }
    /// The span of a place; an empty start takes the place out.
    void Set(int place, const QString& start, const QString& end);
    void Clear(int place) { Set(place, {}, {}); }
    /// The first place whose start is before `end` and whose end is after `start`; −1 for none.
    int FirstOverlap(const QString& start, const QString& end) const;

private:
    /// The least start and the greatest end of a range of places: a range whose least start is
    /// not before `end`, or whose greatest end is not after `start`, holds no overlap.
    struct Bounds
    {
        bool any = false;
        QString leastStart;
        QString greatestEnd;
    };

    static Bounds combined(const Bounds& left, const Bounds& right);
    int firstIn(int node, int from, int to, const QString& start, const QString& end) const;

    int m_size = 0;
    int m_leaves = 0;
    std::vector<Bounds> m_nodes;
};

} // namespace synch
