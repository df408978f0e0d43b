#pragma once

#include "syncmodel/setup/basesetup.h"

#include <QString>

#include <cstring>
#include <memory>

namespace syncmodel {

/// A record whose settings are one plain block, all zero by default, stored whole.
template<typename Block>
class CBlockSetup : public CBaseSetup
{
public:
    CBlockSetup(const QString& tag, CBaseSetup* parent)
        : CBaseSetup(tag, parent)
        , m_block(std::make_unique<Block>())
    {
        std::memset(m_block.get(), 0, sizeof(Block));
    }

    int Reset() override
    {
        std::memset(m_block.get(), 0, sizeof(Block));
        return 0;
    }
    HRESULT Load(platform::IComponent* source) override
    {
        return LoadBlock(m_block.get(), int(sizeof(Block)), source);
    }
    HRESULT Save(platform::IComponent* target) override
    {
        return SaveBlock(m_block.get(), int(sizeof(Block)), target);
    }

    const Block& block() const { return *m_block; }

protected:
    Block& editableBlock() { return *m_block; }

private:
    std::unique_ptr<Block> m_block;
};

/// Marks `bits` for re-synchronisation without shadow data in `record`'s parent, when that is a
/// profile's main record.
KAVREL_EXPORT void MarkParentNewShadow(const CBaseSetup& record, std::uint16_t bits);

/// Stores `text` into a zero-filled UTF-16 field; false, changing nothing, when it does not fit
/// with its terminator. `changed` tells whether the field now differs from before.
KAVREL_EXPORT bool StoreFieldText(char16_t* field, int units, const QString& text, bool& changed);

} // namespace syncmodel
