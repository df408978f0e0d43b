/*
 * Lists installed filters from the shared catalog's registrations without creating any of them.
 * Entries with a category are media objects for DMOEnum; those without one go to
 * EnumMatchingFilters, which packs merit and pins into a byte block. When there is no catalog,
 * both lists are empty.
 */
#include "mediagraph/filtermapper.h"

#include "mediagraph/sharedcomponent.h"

namespace mediagraph {
namespace {

constexpr std::uint32_t kFilterDataVersion = 2;
constexpr std::uint32_t kOutputPinFlag = 0x8;
constexpr std::uint32_t kPinSignature = 0x33697030;  // "0pi3"
constexpr std::uint32_t kTypeSignature = 0x33797430; // "0ty3"
constexpr std::size_t kHeaderWords = 4;
constexpr std::size_t kPinWords = 6;
constexpr std::size_t kTypeWords = 4;

// Lays out the header, pin and type words first and the ids behind them. One input type and one
// output type give 4 * (4 + 2 * 6 + 2 * 4) = 96 bytes of table, then four ids at offsets 96, 112,
// 128 and 144, 160 bytes in all.
std::vector<std::uint8_t> filterDataOf(const FilterRegistration& filter)
{
    // All inputs share one pin entry and all outputs another, so the count is 0, 1 or 2.
    const std::uint32_t pinCount = !filter.inputs.empty() + !filter.outputs.empty();
    const std::size_t typeCount = filter.inputs.size() + filter.outputs.size();
    const std::size_t tableSize =
        4 * (kHeaderWords + pinCount * kPinWords + typeCount * kTypeWords);

    std::vector<std::uint32_t> words = {kFilterDataVersion, filter.merit.value_or(0), pinCount, 0};
    std::vector<Guid> ids;
    // Offsets count from the start of the block, so the table's size must be known before the
    // first type is added.
    const auto offsetOf = [&](const Guid& id) {
        ids.push_back(id);
        return std::uint32_t(tableSize + (ids.size() - 1) * sizeof id);
    };
    const auto addPin = [&](const std::vector<PartialType>& types, std::uint32_t flags) {
        if (types.empty())
            return;
        words.insert(words.end(), {kPinSignature, flags, 0, std::uint32_t(types.size()), 0, 0});
        // Braced lists are evaluated from left to right, which stores the major type's id ahead of
        // the subtype's.
        for (const auto& [major, minor] : types)
            words.insert(words.end(), {kTypeSignature, 0, offsetOf(major), offsetOf(minor)});
    };
    addPin(filter.inputs, 0);
    addPin(filter.outputs, kOutputPinFlag);

    static_assert(sizeof(Guid) == 16);
    const auto* table = reinterpret_cast<const std::uint8_t*>(words.data());
    const auto* idBytes = reinterpret_cast<const std::uint8_t*>(ids.data());
    std::vector<std::uint8_t> data(table, table + tableSize);
    data.insert(data.end(), idBytes, idBytes + ids.size() * sizeof(Guid));
    return data;
}

std::vector<FilterRegistration> registrations()
{
    const IFilterCatalog* catalog = sharedComponent<IFilterCatalog>(classes::kFilterCatalog);
    return catalog ? catalog->registrations() : std::vector<FilterRegistration>();
}

} // namespace

bool hasFilterCatalog()
{
    return sharedComponent<IFilterCatalog>(classes::kFilterCatalog) != nullptr;
}

std::vector<FilterMoniker> EnumMatchingFilters(std::uint32_t minimumMerit)
{
    std::vector<FilterMoniker> monikers;
    for (const FilterRegistration& filter : registrations()) {
        // An empty merit compares less than any number, so a filter without one is left out even
        // for a minimum of 0.
        if (!filter.category && filter.merit >= minimumMerit)
            monikers.push_back({filter.classId, filter.name, filterDataOf(filter)});
    }
    return monikers;
}

std::vector<FilterRegistration> DMOEnum(DmoCategory category)
{
    std::vector<FilterRegistration> objects = registrations();
    // An empty category differs from every DmoCategory, so filters proper are dropped here too.
    std::erase_if(objects, [category](const auto& object) { return object.category != category; });
    return objects;
}

} // namespace mediagraph
