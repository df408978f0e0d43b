#include "virtualphone/foldersync/entrychain.h"

namespace virtualphone::foldersync {

std::u16string relativePath(const QStringList& parts)
{
    return (u'\\' + parts.join(u'\\')).toStdU16String();
}

EntryChain::EntryChain(const SideEntry& entry)
{
    const char16_t* folder = m_texts.emplace_back(u"\\").c_str();
    m_entries.push_back({.name = m_texts.emplace_back().c_str(), .folder = folder});
    for (qsizetype depth = 1; depth <= entry.parts.size(); ++depth) {
        const bool isLast = depth == entry.parts.size();
        phone::FolderSyncEntry record;
        record.name = m_texts.emplace_back(entry.parts[depth - 1].toStdU16String()).c_str();
        record.folder = folder;
        record.parent = &m_entries.back();
        if (isLast) {
            record.bytes = std::uint64_t(entry.bytes);
            record.modified = entry.modified;
        }
        m_entries.push_back(record);
        folder = m_texts.emplace_back(relativePath(entry.parts.first(depth)) + u'\\').c_str();
    }
}

} // namespace virtualphone::foldersync
