/*
 * Takes a player's name and program from the registry and hands it a list file built from the
 * transfer log. IsAvailable has to run before a launch, because it fills the program and the
 * list's path. PrepareFile, which the inherited Launch calls, then writes the list at that path,
 * and the destructor removes it. A derived class adds its keys, its suffix and the text of the
 * list.
 */
#include "glimmet/viewers/listedviewer.h"

#include "glimmet/files/mediakinds.h"
#include "glimmet/viewers/registryhelper.h"
#include "glimmet/viewers/transferlogreader.h"

#include <QFile>
#include <QFileInfo>

namespace glimmet {

namespace {

const QString kListBaseName = u"Glimmet"_qs;

} // namespace

CListedViewer::CListedViewer(int number, Registration registration, const QString& listFolder)
    : CViewer(number)
    , m_registration(std::move(registration))
    , m_listFolder(listFolder)
{}

CListedViewer::~CListedViewer()
{
    if (!m_fileArgument.isEmpty())
        QFile::remove(m_fileArgument);
}

bool CListedViewer::IsAvailable()
{
    if (m_displayName.isEmpty())
        CRegistry::ReadString(m_registration.part, m_registration.nameKey, {}, m_displayName);
    if (m_program.isEmpty()) {
        QString command;
        if (CRegistry::ReadString(m_registration.part, m_registration.commandKey, {}, command))
            m_program = programOfCommand(command);
    }
    if (m_displayName.isEmpty() || m_program.isEmpty())
        return false;
    // The folder and the base name are joined without a separator, so the folder must bring its
    // own at the end.
    if (m_fileArgument.isEmpty() && !m_listFolder.isEmpty())
        m_fileArgument = m_listFolder + kListBaseName + m_registration.listSuffix;
    return QFileInfo(m_program).isFile();
}

bool CListedViewer::PrepareFile(const QString&, const QString& logFolder)
{
    if (m_fileArgument.isEmpty())
        return false;
    QFile list(m_fileArgument);
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QString text;
    for (const QString& path : previousTransferPaths(logFolder)) {
        const QString name = shownFileName(path);
        if (IsListedFile(name))
            text += entry(path, name);
    }
    // The header does not count as content: with no listed file the list stays empty and the
    // result is false.
    const bool listed = !text.isEmpty();
    if (listed)
        list.write((header() + text).toUtf8());
    return list.flush() && listed;
}

} // namespace glimmet
