#include "sync/engines/notes/engine/folderinfo.h"

#include "notes/noteshelper.h"

namespace notesengine {

CFolderInfo::CFolderInfo(const QByteArray& title, notes::NOTEID noteId)
    : m_title(title)
    , m_noteId(noteId)
{
    notes::CNotesHelper::instance().api().IDCreateTable(4, &m_table);
}

CFolderInfo::~CFolderInfo()
{
    const notes::CNotesHelper& helper = notes::CNotesHelper::instance();
    if (m_table && helper.IsReady())
        helper.api().IDDestroyTable(m_table);
}

} // namespace notesengine
