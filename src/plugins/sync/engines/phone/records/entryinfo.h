#pragma once

// The records that the engine read from the phone, one list for each data class: each record
// with the phone's id, the entry it was converted into and what the engine needs to find, filter
// and expand it again.

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/property.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace phoneengine {

using syncmodel::CEntry;
using syncmodel::CvProperty;

/// The first property of the entry named exactly `name`; null when there is none.
CvProperty* FindProperty(const CEntry& entry, const QString& name);

struct NoteEntryInfo
{
    NoteEntryInfo(std::uint32_t id, std::uint32_t attribute, std::unique_ptr<CEntry> entry);

    std::uint32_t m_dwID;
    std::uint32_t m_dwAttribute;
    std::unique_ptr<CEntry> m_pEntry;
};

struct TodoEntryInfo
{
    TodoEntryInfo(std::uint32_t id, std::uint32_t attribute, std::unique_ptr<CEntry> entry);

    std::uint32_t m_dwID;
    std::uint32_t m_dwAttribute;
    std::unique_ptr<CEntry> m_pEntry;
    /// A field of the to-do could not be read: the entry holds what could, for its id, and the
    /// synchronizer hears only that the to-do is unreadable.
    bool m_bIncomplete = false;
    /// Point into the entry.
    CvProperty* m_pStart = nullptr;
    CvProperty* m_pDue = nullptr;
};

/// One phone location; an empty one has id 0, checksum 0 and no entry.
struct ConEntryInfo
{
    ConEntryInfo(std::uint32_t id = 0, std::uint32_t checksum = 0,
                 std::unique_ptr<CEntry> entry = nullptr);

    std::uint32_t m_dwID;
    std::uint32_t m_dwChecksum;
    std::unique_ptr<CEntry> m_pEntry;
    /// A field of the contact could not be read, or it holds no field that the engine reads: the
    /// entry holds what could be read, for matching its id, and the synchronizer hears only that
    /// the contact is unreadable.
    bool m_bIncomplete = false;
};

using NoteEntryInfoArray = std::vector<std::unique_ptr<NoteEntryInfo>>;
using TodoEntryInfoArray = std::vector<std::unique_ptr<TodoEntryInfo>>;
using ConEntryInfoArray = std::vector<std::unique_ptr<ConEntryInfo>>;

/// The record of `id` in a list of records with phone ids; null when there is none.
template<typename Info>
Info* FindById(const std::vector<std::unique_ptr<Info>>& list, std::uint32_t id)
{
    for (const auto& info : list) {
        if (info->m_dwID == id)
            return info.get();
    }
    return nullptr;
}

/// Removes the record of `id`; false when there is none.
template<typename Info>
bool RemoveById(std::vector<std::unique_ptr<Info>>& list, std::uint32_t id)
{
    return std::erase_if(list, [id](const auto& info) { return info->m_dwID == id; }) > 0;
}

} // namespace phoneengine
