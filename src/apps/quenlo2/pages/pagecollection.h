#pragma once

#include <array>
#include <memory>

namespace syncdialogs {
class CKavrelPropertyPage;
}

namespace quenlo2 {

/// Owns the page objects of a partnership's wizard and settings sheet, in 13 slots that the
/// configuration fills as it likes. Pages are deleted from the first slot to the last.
class CPageCollection
{
public:
    static constexpr int kSlotCount = 13;

    /// The slot of each kind of page. The PC applications' pages come first, in the order of
    /// PimPageKind.
    enum Slot : int {
        kOrganizerSlot,
        kNotesSlot,
        kAddressBookSlot,
        kOutlookSlot,
        kVistaSlot,
        kWindows7Slot,
        kCalendarSlot,
        kEmailSlot,
        kBookmarksSlot,
        kFileFolderSlot,
        kFinalSlot,
    };

    CPageCollection() = default;
    ~CPageCollection();
    CPageCollection(const CPageCollection&) = delete;
    CPageCollection& operator=(const CPageCollection&) = delete;

    syncdialogs::CKavrelPropertyPage* Get(int slot) const;
    /// Takes the page, deleting the one that the slot held; outside the slots the page given is
    /// deleted.
    void Set(int slot, std::unique_ptr<syncdialogs::CKavrelPropertyPage> page);
    /// Deletes every page.
    void Clear();

private:
    std::array<std::unique_ptr<syncdialogs::CKavrelPropertyPage>, kSlotCount> m_pages;
};

} // namespace quenlo2
