#pragma once

// A look-up among many elements is timed on a batch of queries that the caller holds at hand, as
// a program holds the name or number it asks for: the queries lie in one small buffer of the same
// size at every size of the table, and a new batch of targets is drawn before every run, so that
// the elements found are as far out of the caches as a program's own look-ups find them.

#include <QRandomGenerator>

#include <algorithm>
#include <cstdint>

namespace benchsupport {

/// Look-ups in one timed run of a batch. With a thousand queries a batch, a run's milliseconds are
/// the microseconds of one look-up.
inline constexpr int kLookupsPerBatch = 1000;

/// Which elements the queries of a batch aim at.
enum class Targets {
    /// Any element, at random.
    Any,
    /// One of a thousand elements spread evenly over all of them, at random: what is looked up is
    /// then as large at every size.
    OneOfAThousand,
};

/// Draws the indexes of the elements that a batch looks up, among `count` elements.
class TargetDraw
{
public:
    /// With fewer than a thousand elements, one of a thousand is any of them.
    TargetDraw(int count, Targets targets, std::uint32_t seed = 1)
        : m_choices(targets == Targets::Any ? count : std::min(count, kSpread))
        , m_step(targets == Targets::Any ? 1 : std::max(count / kSpread, 1))
        , m_random(seed)
    {}

    int next() { return int(m_random.bounded(std::uint32_t(m_choices))) * m_step; }

private:
    static constexpr int kSpread = 1000;

    int m_choices;
    int m_step;
    QRandomGenerator m_random;
};

} // namespace benchsupport
