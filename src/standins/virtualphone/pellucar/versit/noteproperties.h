#pragma once

// Which vNote property stands for which part of a note.

#include <QByteArrayList>

namespace virtualphone::versit {

/// What the phone keeps of a note: its text, from its body or its summary, and when it changed.
inline const QByteArrayList kKeptOfNotes = {"BODY", "SUMMARY", "LAST-MODIFIED"};

} // namespace virtualphone::versit
