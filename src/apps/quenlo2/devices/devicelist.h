#pragma once

#include "quenlo2/devices/devicedetails.h"

#include <memory>
#include <vector>

namespace quenlo2 {

/// The records of one kind of synchronisation, in the order they were added. Owns them.
class CDeviceList
{
public:
    void Add(std::unique_ptr<CDeviceDetails> record) { m_records.push_back(std::move(record)); }
    int GetSize() const { return int(m_records.size()); }
    CDeviceDetails* GetAt(int index) const { return m_records.at(std::size_t(index)).get(); }
    void RemoveAll() { m_records.clear(); }

private:
    std::vector<std::unique_ptr<CDeviceDetails>> m_records;
};

} // namespace quenlo2
