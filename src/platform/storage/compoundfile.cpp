#include "platform/storage/compoundfile.h"

namespace platform {

IStorage::Opened<IStorage> CompoundFile::open(const QString&, std::uint32_t)
{
    return STG_E_INVALIDFUNCTION;
}

IStorage::Opened<IStorage> CompoundFile::create(const QString&, std::uint32_t)
{
    return STG_E_INVALIDFUNCTION;
}

} // namespace platform
