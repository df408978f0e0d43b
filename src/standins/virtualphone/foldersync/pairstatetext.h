#pragma once

#include "virtualphone/foldersync/pairstate.h"

#include <QByteArray>
#include <QIODevice>

namespace virtualphone::foldersync {

// The state of a pair as the text of its file: a compact JSON document,
// {"records":{"<key>":{"folder":false,"pc":["<bytes>","<time>"],"phone":["<bytes>","<time>"],
// "content":"<mark>"}}}, the mark only where it is known,
// written and read here a record at a time and a piece of the file at a time, without a document
// tree or the whole text between, so that neither the cost nor the memory of a run's state
// outgrows a small part of the run's.

/// Writes records into a file a piece at a time.
class StateTextWriter
{
public:
    explicit StateTextWriter(QIODevice& file);
    Q_DISABLE_COPY_MOVE(StateTextWriter)

    void add(QStringView key, const PairRecord& record);
    /// Ends the text; false when a write fell short.
    bool finish();

private:
    bool writeOut();

    QIODevice& m_file;
    QByteArray m_text;
    bool m_first = true;
    bool m_failed = false;
};

/// What a reader reads at a time.
inline constexpr qsizetype kStatePiece = 64 * 1024;

/// Hands `take` each record of a text of that layout as it is read; false for any other text,
/// which may still be JSON of the same form (the records before the first that differs may then
/// have been handed).
bool readStateText(QIODevice& file, const TakeRecord& take, qsizetype piece = kStatePiece);

/// Any JSON document of the state's form, however it is laid out; false when it is none.
bool readAnyStateText(const QByteArray& text, const TakeRecord& take);

} // namespace virtualphone::foldersync
