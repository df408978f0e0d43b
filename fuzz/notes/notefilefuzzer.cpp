#include "notes/store/note.h"

using notesstore::Note;

/// Any bytes read as a note file; a note that reads is written and reads again the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Note> note = notesstore::readNote(bytes);
    if (!note)
        return 0;
    const QByteArray written = notesstore::writeNote(*note);
    const std::optional<Note> again = notesstore::readNote(written);
    if (!again || notesstore::writeNote(*again) != written)
        __builtin_trap();
    return 0;
}
