#pragma once

// A round trip: the input put into the first store as a user's own data, a sync with the
// middle store, and a sync of the middle store with a new store of the first one's kind. The
// first PC store's items as its user filled it, the middle store's after the first run and the
// last store's after the second go into the output folder, with each run's result and log; a
// third run with nothing changed must write neither store.
//
// The partnership synchronises in one direction of the user's choosing. A run that carries
// nothing one way leaves that side byte for byte as it was, also when the other side holds an
// item of its own or one that its user changed; a run that replaces the phone's content leaves it
// holding exactly what the PC holds. The first run is the user's setting up in both ways where
// the direction would carry nothing along the path. After a one-way direction the user sets the
// partnership back to both ways, and a fourth run carries the item that the direction kept on its
// side, while the changed one stays there as the user left it.
//
// The leg of an edit in the middle takes the path a user walks every day: the first store
// filled, a run, the middle store's user changing one field of each item, and a second run of
// the same partnership, after which the first store holds every field that it held, the edited
// one with the middle store's value.

#include "modes.h"
#include "stores.h"
#include "synchronise.h"

#include <QString>
#include <QStringList>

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

/// How the round trip's partnerships synchronise, and with which phone.
struct TripOptions
{
    const SyncMode* mode = &twoWay();
    /// A phone that synchronises over OMA DS, or without SyncML through its own engine.
    QString model = QStringLiteral("KV-500");
    /// The leg of an edit in the middle store between two runs of one partnership, in place of
    /// the trip to a second store of the first one's kind.
    bool editMiddle = false;
};

/// Whether the virtual phone of that model synchronises without SyncML; false also for a model
/// that the round trip does not know.
bool synchronisesDirectly(const QString& model);
/// The models that a round trip can take.
QStringList tripModels();
/// Whether a partnership with the phone of that model can be set to synchronise in the mode.
bool offersMode(const QString& model, const SyncMode& mode);

/// A partnership of the phone with the store, made by the wizard: its settings file, empty when
/// the wizard made none. A partnership that the phone had before is forgotten first, as setting
/// it up anew does.
QString partnershipWith(PhoneLink& link, const PcStore& store);

/// The partnership of `partnershipWith` and its first run; `settings` gets the partnership's
/// settings file.
RunReport synchroniseWith(PhoneLink& link, const PcStore& store, QString& settings,
                          const SyncMode& mode = twoWay());

/// Fails the running test with what went wrong; the output files are written as far as the
/// trip came.
void travel(const RoundTripPath& path, const QString& input, const QString& outputFolder,
            const TripOptions& options = {});

} // namespace roundtrip
