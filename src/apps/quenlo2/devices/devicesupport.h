#pragma once

#include "quenlo2/devices/devicelist.h"

#include <array>

namespace quenlo2 {

// The device lists.
inline constexpr int kProprietaryList = 0;
inline constexpr int kOmaDsList = 1;
inline constexpr int kDeviceListCount = 4;

/// The supported models, one list for each kind of synchronisation.
class CDeviceSupport
{
public:
    CDeviceSupport() = default;
    ~CDeviceSupport() { Clear(); }
    CDeviceSupport(const CDeviceSupport&) = delete;
    CDeviceSupport& operator=(const CDeviceSupport&) = delete;

    /// 0; 1 for no record or a list outside 0 to 3, and then the record is dropped.
    int AddDevice(std::unique_ptr<CDeviceDetails> record);
    /// Null until a record was added to it.
    CDeviceList* GetList(int index) const;
    /// The first record of list 0, 1 or 2 of that type designator, or else (with none given) of
    /// that model name, ignoring case. Null when both are empty or nothing matches.
    CDeviceDetails* FindDevice(const QString& typeDesignator, const QString& modelName,
                               int list) const;
    /// The same, but only a record that a capability update has processed.
    CDeviceDetails* FindSupported(const QString& typeDesignator, const QString& modelName,
                                  int list) const;
    /// 0 when found, 1 otherwise.
    int MarkPresent(int list, const QString& typeDesignator);
    int Clear();

private:
    std::array<std::unique_ptr<CDeviceList>, kDeviceListCount> m_lists;
};

} // namespace quenlo2
