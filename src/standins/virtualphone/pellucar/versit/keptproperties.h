#pragma once

// What the phone keeps of a vCard, a vCalendar or a vNote, made from the tables that its readers
// go by, so that what it declares and what it keeps are one list: all of it but its own marks,
// which only its converter writes.

#include "virtualphone/content/items.h"

#include <QByteArrayList>

#include <vector>

namespace virtualphone::versit {

struct KeptProperty
{
    QByteArray name;
    QByteArrayList types; ///< The values of its TYPE parameter that the phone reads.
    /// The values of its VALUE parameter that the phone reads; empty where it reads any.
    QByteArrayList valueKinds;
    /// The values of the property itself that the phone keeps; empty where it keeps any.
    QByteArrayList values;
    /// The other parameters that the phone reads, whatever their values; it keeps no other.
    QByteArrayList parameters;
    /// Whether the phone tells a server that it keeps the property: not its own mark of what a
    /// standard property says too, which it reads back from its converter's text and which no
    /// text that leaves the phone holds.
    bool declared = true;

    bool operator==(const KeptProperty&) const = default;
};

/// In the order of the tables, each name once; of a note, those of its vNote; empty for a kind
/// that the phone holds in no vObject.
std::vector<KeptProperty> keptProperties(Kind kind);

} // namespace virtualphone::versit
