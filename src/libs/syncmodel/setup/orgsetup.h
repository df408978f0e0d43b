#pragma once

#include "syncmodel/setup/blocksetup.h"

#include "platform/export.h"

#include <cstddef>
#include <cstdint>

namespace syncmodel {

struct OrgSetupBlock
{
    std::int16_t groupmode;
    char16_t postOffice[256];
    char16_t login[256];
    char16_t password[256];
    char16_t server[256];
    char16_t filename[256];
    char16_t filePass[256];
    char16_t section[16][256];
};
static_assert(sizeof(OrgSetupBlock) == 11266);
static_assert(offsetof(OrgSetupBlock, filename) == 2050);
static_assert(offsetof(OrgSetupBlock, section) == 3074);

/// The Organizer engine's file, sharing mode and the section that holds each data type.
class KAVREL_EXPORT COrgSetup : public CBlockSetup<OrgSetupBlock>
{
public:
    explicit COrgSetup(CBaseSetup* parent = nullptr);

    int Dump(QString* text, bool all) override;

    std::int16_t GetGroupmode() const { return block().groupmode; }
    QString GetPostOffice() const;
    QString GetLogin() const;
    QString GetPassword() const;
    QString GetServer() const;
    QString GetFilename() const;
    /// Marks APT, EVE, ANN, TOD, CON and NOT on a change.
    bool SetFilename(const QString& filename);
    QString GetFilePass() const;
    bool SetFilePass(const QString& password);
    /// Empty for an index outside 0–15.
    QString GetSection(int index) const;
    /// Marks the data type of the index on a change.
    bool SetSection(int index, const QString& name);
};

} // namespace syncmodel
