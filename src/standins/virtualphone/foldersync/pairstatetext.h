#pragma once

#include "virtualphone/foldersync/pairstate.h"

#include <QByteArray>
#include <QIODevice>

#include <optional>

namespace virtualphone::foldersync {

// The state of a pair as the text of its file: a compact JSON document,
// {"records":{"<key>":{"folder":false,"pc":["<bytes>","<time>"],"phone":["<bytes>","<time>"]}}},
// written and read here a record at a time, without a document tree between, so that the cost of
// a run's state stays a small part of the run's.

/// Writes the text into `file` a piece at a time; false when a write fell short.
bool writeStateText(const PairState& state, QIODevice& file);
QByteArray stateText(const PairState& state);

/// Only that layout; nothing for any other text, which may still be JSON of the same form.
std::optional<PairState> readStateText(const QByteArray& text);

} // namespace virtualphone::foldersync
