#pragma once

#include "syncmodel/setup/blocksetup.h"

#include "platform/export.h"

#include <cstddef>
#include <cstdint>

namespace syncmodel {

struct CommonDSSetupBlock
{
    std::uint32_t cbSize;
    char16_t dataStore[512];
    std::uint32_t storeFlags;
};
static_assert(sizeof(CommonDSSetupBlock) == 1032);
static_assert(offsetof(CommonDSSetupBlock, dataStore) == 4);
static_assert(offsetof(CommonDSSetupBlock, storeFlags) == 1028);

/// The text conversions of a common data store.
enum CommonDSStoreFlag : std::uint32_t {
    kRemoveNoteLineBreaks = 0x01,
    kCopyAdrOrLabel = 0x02,
    kLineFeedToCrLf = 0x04,
    kRepairEscapedComposites = 0x08,
    kStrictQuotedPrintable = 0x10,
    kReplaceUnicodeFormatting = 0x20,
};

/// The settings of the engine of application key "COMMONDS": the name of one data store and its
/// text conversions.
class KAVREL_EXPORT CCommonDSSetup : public CBlockSetup<CommonDSSetupBlock>
{
public:
    explicit CCommonDSSetup(CBaseSetup* parent = nullptr);

    /// Zeros the block and sets its size.
    int Reset() override;
    /// Appends all three values, whatever `all` says. 1 without a text.
    int Dump(QString* text, bool all) override;

    std::uint32_t GetSize() const { return block().cbSize; }
    QString GetDataStore() const;
    void SetStoreFlags(std::uint32_t flags);
};

/// "Remove Note CR/LFs, …" for the set bits from the lowest up; "Unknown" for each other bit.
KAVREL_EXPORT QString StoreFlagsText(std::uint32_t flags);

} // namespace syncmodel
