#pragma once

#include "syncmodel/setup/blocksetup.h"

#include "platform/export.h"

#include <cstddef>
#include <cstdint>

namespace syncmodel {

struct WadrbSetupBlock
{
    char16_t wabfile[260];
    std::int16_t wabIdentity;
    std::uint8_t reserved522[1030];
};
static_assert(sizeof(WadrbSetupBlock) == 1552);
static_assert(offsetof(WadrbSetupBlock, wabIdentity) == 520);

/// The address-book engine's file, and whether the current identity is used.
class KAVREL_EXPORT CWadrbSetup : public CBlockSetup<WadrbSetupBlock>
{
public:
    explicit CWadrbSetup(CBaseSetup* parent = nullptr);

    int Dump(QString* text, bool all) override;

    QString GetWabfile() const;
    /// Marks CON on a change.
    bool SetWabfile(const QString& path);
    std::int16_t GetWabIdentity() const { return block().wabIdentity; }
    /// 0 also empties the file name.
    void SetWabIdentity(std::int16_t identity);
};

} // namespace syncmodel
