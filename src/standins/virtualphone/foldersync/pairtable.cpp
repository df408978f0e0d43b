/*
 * Keeps one pair for each path in an open-addressed hash table, whose slots hold indices into
 * block storage. list() fills it from the sides' listings, resolving the folder of an entry first
 * and then its name in that folder; find(), add() and findKey() use the same probe, slotOf().
 * Paths are read back by following the folder indices upward. list() and findKey() each remember
 * the folder they resolved last, so calls that come grouped by folder skip the walk from the top.
 */
#include "virtualphone/foldersync/pairtable.h"

#include "virtualphone/files/foldednames.h"

#include <algorithm>

namespace virtualphone::foldersync {
namespace {

/// The slots are grown before more than three in four hold a pair.
bool isCrowded(std::size_t pairs, std::size_t slotCount)
{
    // With 16 slots, 12 pairs give 48 > 48, which is false; the 13th gives 52 > 48 and the table
    // grows. Some slots thus stay empty, and slotOf() needs one to end its search for a missing
    // name.
    return pairs * 4 > slotCount * 3;
}

} // namespace

template<typename Names>
std::optional<PairIndex> PairTable::folderOfNames(const Names& names) const
{
    PairIndex folder = kNoPair;
    for (const QStringView name : names) {
        folder = find(folder, name);
        // Going on would look for the next name at the top, since kNoPair also means the top. No
        // names at all give kNoPair as a found folder, which is not the same as nullopt.
        if (folder == kNoPair)
            return std::nullopt;
    }
    return folder;
}

static_assert(sizeof(PathPair) == 88, "a pair for every path of a run");

void PathPair::setOn(Where where, const Listing& listing)
{
    const int side = int(where);
    // Target is side 1, so its bit is 2: with m_listed at 1, a listed Target gives 1 | 2 = 3 and
    // an unlisted one 1 & ~2 = 1. Source's bit stays as it was either way.
    const auto bit = std::uint8_t(1u << side);
    m_names[side] = listing.name;
    m_listed = std::uint8_t(listing.listed ? m_listed | bit : m_listed & ~bit);
    m_folders = std::uint8_t(listing.isFolder ? m_folders | bit : m_folders & ~bit);
    m_seen[side] = listing.seen;
}

// Leaves hasRecord, wasOnBoth and kept alone; the caller sets them to say what the record stands
// for.
void PathPair::setRecord(const Recorded& record)
{
    m_recordIsFolder = record.isFolder;
    m_recorded = {record.source, record.target};
    m_recordedContent = record.content;
}

bool PairTable::list(Where where, const SideEntry& entry)
{
    if (entry.parts.isEmpty())
        return false;
    const std::optional<PairIndex> folder = folderOf(entry.parts);
    if (!folder)
        return false;
    const QString& name = entry.parts.last();
    const std::size_t slot = slotOf(*folder, name);
    PairIndex index = m_slots[slot];
    if (index == kNoPair) {
        PathPair made(*folder);
        // The name has to be set before append(), because grow() hashes each pair by its name.
        made.setName(where, m_names.add(name));
        index = append(slot, made);
    }
    PathPair& pair = m_pairs[index];
    Listing listing = pair.on(where);
    // Most paths are named alike on both sides: the name is then held once.
    const NameStore::Ref held =
        listing.name != NameStore::kNone ? listing.name : pair.on(otherSide(where)).name;
    // Slots match by folded name, so the held spelling may differ: with "Photo" from Source and
    // "photo" from Target, Target gets a name of its own. Both fold alike, so the pair's slot
    // still fits.
    listing.name = m_names.view(held) == name ? held : m_names.add(name);
    listing.listed = true;
    listing.isFolder = entry.isFolder;
    listing.seen = {entry.bytes, entry.modified};
    pair.setOn(where, listing);
    return true;
}

PairIndex PairTable::find(PairIndex folder, QStringView name) const
{
    // An empty slot holds kNoPair, so a miss needs no test of its own.
    return m_slots[slotOf(folder, name)];
}

PairIndex PairTable::add(PairIndex folder, QStringView name)
{
    const std::size_t slot = slotOf(folder, name);
    if (m_slots[slot] != kNoPair)
        return m_slots[slot];
    PathPair made(folder);
    const NameStore::Ref held = m_names.add(name);
    made.setName(Where::Source, held);
    made.setName(Where::Target, held);
    return append(slot, made);
}

PairIndex PairTable::findKey(QStringView key)
{
    const qsizetype separator = key.lastIndexOf(QChar(kKeySeparator));
    if (separator < 0)
        return find(kNoPair, key);
    // The keys of a state come folder by folder.
    const QStringView folderKey = key.first(separator);
    // The flag tells a cache not yet filled from one filled for an empty folder text. A folder
    // that was not found is remembered too, and is not looked up again while the text stays the
    // same.
    if (!m_keyFolderKnown || folderKey != m_keyFolderText) {
        m_keyFolderText = folderKey.toString();
        m_keyFolder = folderOfNames(folderKey.tokenize(QChar(kKeySeparator)));
        m_keyFolderKnown = true;
    }
    return m_keyFolder ? find(*m_keyFolder, key.sliced(separator + 1)) : kNoPair;
}

QStringView PairTable::nameView(PairIndex pair, Where where) const
{
    // The pair must be an index of the table; kNoPair is not one.
    const PathPair& found = m_pairs[pair];
    const NameStore::Ref own = found.on(where).name;
    return m_names.view(own != NameStore::kNone ? own : found.on(otherSide(where)).name);
}

QStringList PairTable::parts(PairIndex pair, Where where) const
{
    // The links only lead upward, so one walk counts the names and a second fills the list from
    // its end. For c in b in a, depth is 3 and c, b and a go to places 2, 1 and 0.
    qsizetype depth = 0;
    for (PairIndex at = pair; at != kNoPair; at = m_pairs[at].folder)
        ++depth;
    QStringList names(depth);
    for (PairIndex at = pair; at != kNoPair; at = m_pairs[at].folder)
        names[--depth] = name(at, where);
    return names;
}

SideEntry PairTable::entry(PairIndex pair, Where where) const
{
    const Listing listing = m_pairs[pair].on(where);
    return {parts(pair, where), listing.isFolder, listing.seen.bytes, listing.seen.modified};
}

QString PairTable::key(PairIndex pair) const
{
    // Either side's spelling folds to the same key, so it does not matter that a path without a
    // Source name gives Target's.
    QStringList names = parts(pair, Where::Source);
    for (QString& name : names)
        name = foldedName(name);
    return names.join(QChar(kKeySeparator));
}

std::vector<PairIndex> PairTable::inOrder() const
{
    // What each folder holds, as ranges of one list, the top's last.
    const PairIndex count = size();
    const auto folderSlot = [count](PairIndex folder) {
        return folder == kNoPair ? count : folder;
    };
    // A counting sort by folder. With pair 0 at the top and pairs 1 and 2 in it, the counts
    // {0,2,0,0,1} sum to {0,2,2,2,3}: folder 0 holds places 0 to 1 and the top place 2.
    std::vector<PairIndex> start(std::size_t(count) + 2, 0);
    for (PairIndex index = 0; index < count; ++index)
        ++start[folderSlot(m_pairs[index].folder) + 1];
    for (std::size_t slot = 1; slot < start.size(); ++slot)
        start[slot] += start[slot - 1];
    std::vector<PairIndex> held(count);
    // Where the next pair of each folder goes; start itself must stay unchanged, as it bounds the
    // ranges below.
    std::vector<PairIndex> next(start.begin(), start.end() - 1);
    for (PairIndex index = 0; index < count; ++index)
        held[next[folderSlot(m_pairs[index].folder)]++] = index;
    next = {};
    const auto byName = [this](PairIndex one, PairIndex other) {
        return compareFolded(nameOf(m_pairs[one]), nameOf(m_pairs[other])) < 0;
    };
    for (std::size_t slot = 0; slot + 1 < start.size(); ++slot)
        std::sort(held.begin() + start[slot], held.begin() + start[slot + 1], byName);

    // Each folder, then all that it holds, before the next name beside it.
    std::vector<PairIndex> order;
    order.reserve(count);
    std::vector<std::pair<PairIndex, PairIndex>> ranges{{start[count], start[count + 1]}};
    while (!ranges.empty()) {
        auto& [at, end] = ranges.back();
        if (at == end) {
            ranges.pop_back();
            continue;
        }
        // The position is moved on before emplace_back(), which may reallocate ranges and leave
        // `at` and `end` dangling.
        const PairIndex pair = held[at++];
        order.push_back(pair);
        // A pair that holds nothing adds an empty range, dropped on the next round.
        ranges.emplace_back(start[pair], start[pair + 1]);
    }
    return order;
}

QStringView PairTable::nameOf(const PathPair& pair) const
{
    const NameStore::Ref source = pair.on(Where::Source).name;
    return m_names.view(source != NameStore::kNone ? source : pair.on(Where::Target).name);
}

std::size_t PairTable::slotOf(PairIndex folder, QStringView name) const
{
    // The mask works only for a power of two: the slots start at 16 and double.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = foldedHash(name, folder) & mask;; slot = (slot + 1) & mask) {
        const PairIndex index = m_slots[slot];
        if (index == kNoPair)
            return slot;
        const PathPair& pair = m_pairs[index];
        if (pair.folder == folder && sameFolded(nameOf(pair), name))
            return slot;
    }
}

PairIndex PairTable::append(std::size_t slot, const PathPair& pair)
{
    const PairIndex index = m_pairs.size();
    m_pairs.push_back(pair);
    m_slots[slot] = index;
    // Growing moves pairs to other slots, so a slot found before this call must not be used after
    // it; the index stays good.
    if (isCrowded(m_pairs.size(), m_slots.size()))
        grow();
    return index;
}

void PairTable::Blocks::push_back(const PathPair& pair)
{
    // Pair 1024 opens the second block and takes its place 0. Only the block pointers move when
    // m_blocks grows, so references to pairs stay valid.
    if (m_size % kPairs == 0)
        m_blocks.push_back(std::make_unique<PathPair[]>(kPairs));
    m_blocks.back()[m_size % kPairs] = pair;
    ++m_size;
}

void PairTable::grow()
{
    std::vector<PairIndex> grown(m_slots.size() * 2, kNoPair);
    const std::size_t mask = grown.size() - 1;
    for (PairIndex index = 0; index < size(); ++index) {
        const PathPair& pair = m_pairs[index];
        std::size_t slot = foldedHash(nameOf(pair), pair.folder) & mask;
        // The pairs are all different, so the first free slot will do and no names are compared.
        while (grown[slot] != kNoPair)
            slot = (slot + 1) & mask;
        grown[slot] = index;
    }
    m_slots = std::move(grown);
}

std::optional<PairIndex> PairTable::folderOf(const QStringList& parts)
{
    const qsizetype depth = parts.size() - 1;
    if (depth == 0)
        return kNoPair;
    // The spelling is compared exactly; another one only costs a new walk, which finds the same
    // folder by its folded names. A folder that was not found is looked up again for each entry.
    const bool sameFolder =
        m_listedFolder && m_listedFolderParts.size() == depth
        && std::equal(m_listedFolderParts.begin(), m_listedFolderParts.end(), parts.begin());
    if (!sameFolder) {
        m_listedFolderParts = parts.first(depth);
        m_listedFolder = folderOfNames(m_listedFolderParts);
    }
    return m_listedFolder;
}

} // namespace virtualphone::foldersync
