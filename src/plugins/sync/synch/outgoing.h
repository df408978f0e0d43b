#pragma once

// The streams that the synchronizer hands to an engine: one container of records, written with
// the receiving side's options for the data type.

#include "syncmodel/vobject/stream.h"

namespace syncmodel {
class CSynchSetup;
}

namespace synch {

/// The version line of a data type's records: vCard 2.1 for contacts, 1.0 for the others.
QString VersionLine(int type);

/// Sets the writer up for `side`'s options of `type` and writes the start of the stream. True
/// when the records go bare, each with a version line of its own.
bool BeginOutgoing(syncmodel::CvStream& writer, const syncmodel::CSynchSetup& setup, int side,
                   int type);

/// Writes the end of the stream and rewinds it for the engine.
void EndOutgoing(syncmodel::CvStream& writer, int type);

} // namespace synch
