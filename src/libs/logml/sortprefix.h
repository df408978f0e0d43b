#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace logml {

class CLogObject;

/// The start of an element's sort key, kept beside the element in the list so that a sorted
/// insert decides most comparisons without reaching the element and its key, which lie
/// scattered over the heap once a log holds many elements.
struct SortPrefix
{
    /// With the element's pointer, a prefix fills one cache line.
    static constexpr int kLength = 26;

    /// The element's key as it is now; a null element has none.
    static SortPrefix of(const CLogObject* element);

    std::uint8_t length = 0;
    /// Whether the element has a key.
    bool valid = false;
    /// Whether `chars` hold the whole key.
    bool complete = false;
    std::array<char16_t, kLength> chars{};
};

/// The answer of `probe.CompareSortKey(other)` for the elements of these prefixes, or nothing
/// when only the whole keys can tell.
std::optional<int> CompareSortPrefixes(const SortPrefix& probe, const SortPrefix& other);

} // namespace logml
