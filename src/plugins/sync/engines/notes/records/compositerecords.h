#pragma once

// The readers of the packed records that the engine takes from the runtime: the file object of a
// "$FILE" item, the hot spots that show attached files in rich text, and time lists.

#include "notes/notesapi.h"

#include <QByteArray>

#include <vector>

namespace notesengine {

/// A file attached to a mail as the phone sees it: the name the mail shows and the name the note
/// stores it under, with the note and the place among the note's files of the same shown name.
struct CAttachInfo
{
    notes::NOTEID noteId = 0;
    int duplicate = 1;
    QByteArray shownName;
    QByteArray storedName;
};

using AttachInfoArray = std::vector<CAttachInfo>;

/// What ReadFileObjectCallback fills: the file object's head and the file's name.
struct FileObjectRecord
{
    notes::FILEOBJECT head{};
    QByteArray name;
    bool found = false;
};

/// EnumCompositeBuffer's action over a "$FILE" value; the context is a FileObjectRecord. A
/// record too short for its head or its name leaves the context as it was.
notes::STATUS ReadFileObjectCallback(const char* record, notes::WORD type, notes::DWORD length,
                                     void* context);

/// EnumCompositeBuffer's action over rich text; the context is an AttachInfoArray, which
/// receives each file hot spot's stored and shown names. A hot spot whose names do not fit in
/// it adds nothing.
notes::STATUS CollectAttachmentsCallback(const char* record, notes::WORD type, notes::DWORD length,
                                         void* context);

/// The moments of a TYPE_TIME_RANGE value, without its ranges; as many as its bytes hold.
std::vector<notes::TIMEDATE> TimeListMoments(const char* value, notes::DWORD length);

} // namespace notesengine
