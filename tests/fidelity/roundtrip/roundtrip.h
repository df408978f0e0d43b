#pragma once

// A round trip: the input put into the first store as a user's own data, a sync with the
// middle store, and a sync of the middle store with a new store of the first one's kind. The
// middle store's items after the first run and the last store's after the second go into the
// output folder, with each run's result and log; a third run with nothing changed must write
// neither store.

#include "stores.h"
#include "synchronise.h"

#include <QString>

#include <span>

class PhoneLink;

namespace roundtrip {

struct RoundTripPath
{
    const char16_t* name;
    Store first;
    Store middle;
};

std::span<const RoundTripPath> paths();
/// Null for a name that is none of them.
const RoundTripPath* findPath(const QString& name);

/// A partnership of the phone with the store, made by the wizard: its settings file, empty when
/// the wizard made none. A partnership that the phone had before is forgotten first, as setting
/// it up anew does.
QString partnershipWith(PhoneLink& link, const PcStore& store);

/// The partnership of `partnershipWith` and its first run; `settings` gets the partnership's
/// settings file.
RunReport synchroniseWith(PhoneLink& link, const PcStore& store, QString& settings);

/// Fails the running test with what went wrong; the output files are written as far as the
/// trip came.
void travel(const RoundTripPath& path, const QString& input, const QString& outputFolder);

} // namespace roundtrip
