/*
 * Builds map data from a common index and a one-based number: number 1 becomes instance 0.
 */
#include "syncmodel/maps/mapdata.h"

namespace syncmodel {

CMapData::CMapData(std::uint16_t mapIndex, std::uint16_t number)
    : index(mapIndex)
    , instance(std::uint16_t(number - 1))
{}

CMapData::CMapData(const CMapData& other)
    : CObject()
    , index(other.index)
    , instance(other.instance)
{}

} // namespace syncmodel
