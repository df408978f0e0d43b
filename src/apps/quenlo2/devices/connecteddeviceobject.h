#pragma once

#include <QString>

#include <cstdint>

namespace quenlo2 {

/// Kinds of phone.
inline constexpr std::int16_t kKindNone = 0;
inline constexpr std::int16_t kKindOmaDs = 1;       ///< SyncML through the sync agent.
inline constexpr std::int16_t kKindProprietary = 2; ///< The maker's own synchronisation.

inline constexpr std::int16_t kSyncML11 = 0x11;
inline constexpr std::int16_t kSyncML12 = 0x12;

/// The phone connected now. Reset, it has empty texts, no identifier and kind 0.
class CConnectedDeviceObject
{
public:
    CConnectedDeviceObject() = default;

    void Reset() { *this = CConnectedDeviceObject(); }

    /// The display name, or the model name when the phone has no name of its own.
    QString GetDisplayName() const;
    /// From the phone's SyncML transport type: 3 and 4 are SyncML 1.2, others 1.1; 2 and 4
    /// are WBXML.
    void SetSyncMLFlavour(int transportType);

    QString displayName;
    QString modelName;
    QString typeDesignator; ///< The key into the device lists.
    QString serialNumber;   ///< Identifies the phone in every comparison.
    std::int32_t deviceIdentifier = -1;
    std::int16_t kind = kKindNone;
    std::int16_t syncMLVersion = 0;
    std::int16_t usesWbxml = 0;
    std::int16_t initialisationRequired = 0;
};

} // namespace quenlo2
