#include "quenlo2/pages/outlook/folderdata.h"

#include <QStringList>

namespace quenlo2 {

int CFolderDataArray::Add(const CFolderData& entry)
{
    m_entries.push_back(entry);
    return GetSize() - 1;
}

QString CFolderDataArray::GetFolderPath(int index) const
{
    QStringList names;
    // Each parent lies before its children, so the walk up ends; the bound keeps a list made
    // otherwise from looping.
    for (int steps = 0; index >= 0 && index < GetSize() && steps < GetSize(); ++steps) {
        const CFolderData& entry = GetAt(index);
        names.prepend(entry.m_strDisplayName);
        index = entry.m_nParentIndex;
    }
    QString path;
    for (const QString& name : names)
        path += name + u'\\';
    while (path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

} // namespace quenlo2
