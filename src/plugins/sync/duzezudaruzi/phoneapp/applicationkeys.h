#pragma once

// What the phone side and the task need of an application key: the name that the user sees,
// the stage text of reading or writing it, and the dump of its settings record for the log.

#include <QString>

#include <cstdint>

namespace platform {
class IComponent;
}

namespace syncmodel {
class CSynchSetup;
class ISynchProgress3;
} // namespace syncmodel

namespace duzezudaruzi {

class CSynchTransportDriver;

/// The name of the application of a node and data type: for node 0 the transport's display
/// name, then the sink's friendly name, then the description of the key in the settings. Empty
/// when all three are missing.
QString GetSupportedAppDescription(std::int16_t node, std::int16_t dataType,
                                   const syncmodel::CSynchSetup* settings,
                                   syncmodel::ISynchProgress3* progress,
                                   CSynchTransportDriver* transport);

/// "Reading from %s" or "Writing to %s" with that name, else the known key's own text; empty
/// without settings.
QString GetApplicationStageText(std::int16_t node, std::int16_t dataType, bool reading,
                                const syncmodel::CSynchSetup* settings,
                                syncmodel::ISynchProgress3* progress,
                                CSynchTransportDriver* transport);

/// Appends the dump of the settings record of the key, loaded from the stream. Keys without a
/// record give a line that says so, except those that have no settings at all. Nothing without
/// a stream.
void DumpApplicationSetup(QString& text, platform::IComponent* stream, const QString& key,
                          bool all);

} // namespace duzezudaruzi
