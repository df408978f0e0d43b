#pragma once

// A mail folder as reading finds it: its title as the folder note holds it, the folder note's id
// and an ID table of the documents in it, which the folder owns.

#include "notes/notesapi.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace notesengine {

class CFolderInfo
{
public:
    CFolderInfo(const QByteArray& title, notes::NOTEID noteId);
    ~CFolderInfo();
    CFolderInfo(const CFolderInfo&) = delete;
    CFolderInfo& operator=(const CFolderInfo&) = delete;

    const QByteArray& title() const { return m_title; }
    notes::NOTEID noteId() const { return m_noteId; }
    notes::DHANDLE table() const { return m_table; }

private:
    QByteArray m_title;
    notes::NOTEID m_noteId;
    notes::DHANDLE m_table = notes::NULLHANDLE;
};

using FolderInfoArray = std::vector<std::unique_ptr<CFolderInfo>>;

} // namespace notesengine
