/*
 * Builds linked records for one entry and the folders above it. point() fills the leaf each time
 * and calls holdFolder() only when the folder or the side differs from what is held.
 */
#include "virtualphone/foldersync/entrychain.h"

namespace virtualphone::foldersync {

std::u16string relativePath(const QStringList& parts)
{
    return (u'\\' + parts.join(u'\\')).toStdU16String();
}

const phone::FolderSyncEntry* EntryChain::point(PairIndex pair, Where where)
{
    const PathPair& found = m_pairs[pair];
    // The flag is needed because kNoPair, the initial m_folder, also stands for the synchronised
    // folder itself: without it a first entry at the top would find m_folders empty.
    if (!m_holdsFolder || found.folder != m_folder || where != m_side)
        holdFolder(found.folder, where);
    const Listing& listing = found.on(where);
    const QStringView name = m_pairs.nameView(pair, where);
    m_name.assign(name.utf16(), std::size_t(name.size()));
    m_leaf = {.name = m_name.c_str(),
              .folder = m_inside,
              .bytes = std::uint64_t(listing.seen.bytes),
              .modified = listing.seen.modified,
              .parent = &m_folders.back()};
    return &m_leaf;
}

void EntryChain::holdFolder(PairIndex folder, Where where)
{
    const QStringList names = folder == kNoPair ? QStringList() : m_pairs.parts(folder, where);
    m_texts.clear();
    m_folders.clear();
    // The records keep bare pointers into both deques, which stay good because growing a deque at
    // its end moves no element.
    const char16_t* inside = m_texts.emplace_back(u"\\").c_str();
    m_folders.push_back({.name = m_texts.emplace_back().c_str(), .folder = inside});
    for (qsizetype depth = 1; depth <= names.size(); ++depth) {
        phone::FolderSyncEntry record;
        record.name = m_texts.emplace_back(names[depth - 1].toStdU16String()).c_str();
        record.folder = inside;
        record.parent = &m_folders.back();
        m_folders.push_back(record);
        // For Photos, then Trip, the record of Trip has the folder text "\Photos\", and this step
        // makes "\Photos\Trip\" for what Trip holds.
        inside = m_texts.emplace_back(relativePath(names.first(depth)) + u'\\').c_str();
    }
    m_inside = inside;
    m_folder = folder;
    m_side = where;
    m_holdsFolder = true;
}

} // namespace virtualphone::foldersync
