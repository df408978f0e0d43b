#pragma once

// What a phone of few and short fields (`vphone set SERIAL syncml capabilities small`) declares,
// and keeps of what a server sends it: one table for both, so that the two cannot drift.

#include "virtualphone/content/items.h"
#include "virtualphone/pellucar/versit/leftovers.h"
#include "virtualphone/syncml/client/settings.h"
#include "virtualphone/syncml/client/stores.h"
#include "virtualphone/syncml/codec/element.h"

#include <QByteArrayList>

#include <vector>

namespace virtualphone::syncml {

/// One property that such a phone keeps, with its limits.
struct SmallLimit
{
    QByteArray name;
    int maxSize =
        0; ///< In characters of its value, its components and their semicolons; 0 for none.
    int maxOccur = 0;     ///< 0 for none.
    QByteArrayList types; ///< The values of its TYPE parameter that it keeps; empty for none.
};

/// What the phone declares of a kind, in the order of its device information: one name, two
/// numbers and a short note of a contact; over 1.1 also the short text of a note: of a note of
/// plain text its one text, which a server takes for the note's size; of a vNote its body, the
/// first size that the server takes, and its summary, each as long, and when it changed. Of a
/// note it declares no size for a store of 1.2, whose server takes none. Empty for a kind that
/// it declares no limits of, which it declares and keeps as a phone of no small limits does.
std::vector<SmallLimit> smallLimits(Kind kind, Version version, NoteForm notes);

/// `data`, an item of the kind that a server sends, as the phone keeps it: of a card or a vNote
/// only the properties that it declares, as many as it declares, each value cut to its size and
/// each kind that it does not declare dropped, since it declares no NoTruncate; of a note of
/// plain text the first characters that it declares. What it leaves out goes into `leftovers`.
/// Data of a kind that it declares nothing of, or that is no such object, stays as it is, for the
/// store's reader to judge.
QByteArray keptWithinSmallLimits(Kind kind, Version version, NoteForm notes, const QByteArray& data,
                                 versit::Leftovers& leftovers);

/// `data`, an item of the kind that the phone writes, as it sends it: of a card or a vNote only
/// the lines of the properties that it declares, each as it was written, so that a server learns
/// of no field that the phone does not declare, such as the formatted name that the phone makes
/// of a card's name. Other data stays as it is.
QByteArray sentWithinSmallLimits(Kind kind, Version version, NoteForm notes,
                                 const QByteArray& data);

/// The bytes of an item as the phone sends it with these settings: as toData() gives them, within
/// the small limits where it declares them.
QByteArray sentData(const Store& store, const Item& item, const ClientSettings& settings);

} // namespace virtualphone::syncml
