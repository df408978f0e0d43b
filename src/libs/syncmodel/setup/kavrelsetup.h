#pragma once

#include "syncmodel/setup/blocksetup.h"

#include "platform/export.h"

#include <cstddef>
#include <cstdint>

namespace syncmodel {

struct KavrelSetupBlock
{
    char16_t phoneIMEI[64];
    std::int16_t numConItems;
    std::uint16_t reserved130;
    /// The contact identity map: pairs of (engine id, name checksum).
    std::uint32_t conItems[1024][2];
    std::uint16_t dataOptions;
    std::int16_t maxNames;
    std::int16_t maxOrgs;
    std::int16_t maxTexts;
    std::int16_t maxNumbers;
    std::int16_t calTextSize;
    std::int16_t todoTextSize;
    std::int16_t conNameSize;
    std::int16_t conTextSize;
    std::int16_t conNumberSize;
    std::int16_t calNumberSize;
    /// The location size.
    std::int16_t locationSize;
    std::int16_t noteTextSize;
    std::int16_t unnamed8350;
};
static_assert(sizeof(KavrelSetupBlock) == 8352);
static_assert(offsetof(KavrelSetupBlock, numConItems) == 128);
static_assert(offsetof(KavrelSetupBlock, conItems) == 132);
static_assert(offsetof(KavrelSetupBlock, dataOptions) == 8324);
static_assert(offsetof(KavrelSetupBlock, calNumberSize) == 8344);
static_assert(offsetof(KavrelSetupBlock, locationSize) == 8346);
static_assert(offsetof(KavrelSetupBlock, noteTextSize) == 8348);

/// The pairs that the contact identity map holds.
inline constexpr int kMostConItems = 1024;
/// The columns of a pair of the contact identity map.
inline constexpr int kConItemId = 0;
inline constexpr int kConItemChecksum = 1;

/// The size of the phone-capability record that `SetPhoneLimits` takes.
inline constexpr int kPhoneLimitsSize = 28;

/// What the phone can hold, and the options of converting data for it.
class KAVREL_EXPORT CKavrelSetup : public CBlockSetup<KavrelSetupBlock>
{
public:
    explicit CKavrelSetup(CBaseSetup* parent = nullptr);

    int Dump(QString* text, bool all) override;

    /// Copies a 28-byte phone-capability record; always leaves the record modified.
    HRESULT SetPhoneLimits(const void* limits);
    void ModifyDataOptions(std::uint16_t set, std::uint16_t clear);

    QString GetPhoneIMEI() const;
    bool SetPhoneIMEI(const QString& imei);
    /// Unsigned in the stored block: a damaged one may hold more than the map's pairs.
    std::uint16_t GetNumConItems() const { return std::uint16_t(block().numConItems); }
    void SetNumConItems(std::uint16_t count);
    /// A pair's id (column kConItemId) or checksum (kConItemChecksum); 0 outside the map.
    std::uint32_t GetConItem(int index, int column) const;
    void SetConItem(int index, int column, std::uint32_t value);
    void ClearConItems();

    std::uint16_t GetDataOptions() const { return block().dataOptions; }
    std::int16_t GetMaxNames() const { return block().maxNames; }
    std::int16_t GetMaxTexts() const { return block().maxTexts; }
    std::int16_t GetMaxNumbers() const { return block().maxNumbers; }
    std::int16_t GetCalTextSize() const { return block().calTextSize; }
    std::int16_t GetTodoTextSize() const { return block().todoTextSize; }
    std::int16_t GetConNameSize() const { return block().conNameSize; }
    std::int16_t GetConTextSize() const { return block().conTextSize; }
    std::int16_t GetConNumberSize() const { return block().conNumberSize; }
    std::int16_t GetCalNumberSize() const { return block().calNumberSize; }
    std::int16_t GetLocationSize() const { return block().locationSize; }
    std::int16_t GetNoteTextSize() const { return block().noteTextSize; }

    void SetMaxNames(std::int16_t value) { setSize(&KavrelSetupBlock::maxNames, value); }
    void SetMaxTexts(std::int16_t value) { setSize(&KavrelSetupBlock::maxTexts, value); }
    void SetMaxNumbers(std::int16_t value) { setSize(&KavrelSetupBlock::maxNumbers, value); }
    void SetCalTextSize(std::int16_t value) { setSize(&KavrelSetupBlock::calTextSize, value); }
    void SetTodoTextSize(std::int16_t value) { setSize(&KavrelSetupBlock::todoTextSize, value); }
    void SetConNameSize(std::int16_t value) { setSize(&KavrelSetupBlock::conNameSize, value); }
    void SetConTextSize(std::int16_t value) { setSize(&KavrelSetupBlock::conTextSize, value); }
    void SetConNumberSize(std::int16_t value) { setSize(&KavrelSetupBlock::conNumberSize, value); }
    void SetCalNumberSize(std::int16_t value) { setSize(&KavrelSetupBlock::calNumberSize, value); }
    void SetLocationSize(std::int16_t value) { setSize(&KavrelSetupBlock::locationSize, value); }
    void SetNoteTextSize(std::int16_t value) { setSize(&KavrelSetupBlock::noteTextSize, value); }

private:
    /// Stores and marks the record modified only on a change.
    void setSize(std::int16_t KavrelSetupBlock::*field, std::int16_t value);
};

} // namespace syncmodel
