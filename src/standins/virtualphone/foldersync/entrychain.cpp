#include "virtualphone/foldersync/entrychain.h"

namespace virtualphone::foldersync {

std::u16string relativePath(const QStringList& parts)
{
    return (u'\\' + parts.join(u'\\')).toStdU16String();
}

const phone::FolderSyncEntry* EntryChain::point(const SideEntry& entry)
{
    if (entry.parts.isEmpty()) {
        m_leaf = {.name = u"", .folder = u"\\"};
        return &m_leaf;
    }
    const QStringList folder = entry.parts.first(entry.parts.size() - 1);
    if (!m_holdsFolder || folder != m_folder)
        holdFolder(folder);
    m_name = entry.parts.last().toStdU16String();
    m_leaf = {.name = m_name.c_str(),
              .folder = m_inside,
              .bytes = std::uint64_t(entry.bytes),
              .modified = entry.modified,
              .parent = &m_folders.back()};
    return &m_leaf;
}

void EntryChain::holdFolder(const QStringList& folder)
{
    m_texts.clear();
    m_folders.clear();
    const char16_t* inside = m_texts.emplace_back(u"\\").c_str();
    m_folders.push_back({.name = m_texts.emplace_back().c_str(), .folder = inside});
    for (qsizetype depth = 1; depth <= folder.size(); ++depth) {
        phone::FolderSyncEntry record;
        record.name = m_texts.emplace_back(folder[depth - 1].toStdU16String()).c_str();
        record.folder = inside;
        record.parent = &m_folders.back();
        m_folders.push_back(record);
        inside = m_texts.emplace_back(relativePath(folder.first(depth)) + u'\\').c_str();
    }
    m_inside = inside;
    m_folder = folder;
    m_holdsFolder = true;
}

} // namespace virtualphone::foldersync
