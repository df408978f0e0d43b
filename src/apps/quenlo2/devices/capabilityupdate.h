#pragma once

#include <QString>

namespace phone {
class CConfServerClient;
}

namespace quenlo2 {

class CDeviceSupport;

/// What the capability update reads for one record: the configuration server's value of a key
/// for the record's model and the phone, an object's version, and the phone's transport type.
class ICapabilitySource
{
public:
    virtual QString Value(const QString& typeDesignator, const QString& serialNumber,
                          const QString& key) = 0;
    virtual QString ObjectVersion(const QString& object, const QString& serialNumber) = 0;
    virtual int TransportType(const QString& serialNumber) = 0;

protected:
    ~ICapabilitySource() = default;
};

/// Overwrites the built-in values of list `list`'s records with the configuration server's: only
/// the record of `typeDesignator` (marked present first), or every record when none is given.
/// For the OMA DS list `transportType`, when given, receives the phone's SyncML transport type.
/// Without a configuration server nothing changes. Answers 0.
int UpdateCapabilities(CDeviceSupport* support, int list, const QString& typeDesignator,
                       const QString& serialNumber, int* transportType);

/// The same from another source of values; `loggingLevel` decides on the reports.
void UpdateCapabilitiesFrom(ICapabilitySource& source, CDeviceSupport& support, int list,
                            const QString& typeDesignator, const QString& serialNumber,
                            int* transportType, unsigned loggingLevel);

} // namespace quenlo2
