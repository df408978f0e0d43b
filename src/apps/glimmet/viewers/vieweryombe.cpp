/*
 * Starts its program with the transfer log's path as the one argument, "LOG_" directly before it,
 * and prepares no file.
 */
#include "glimmet/viewers/vieweryombe.h"

#include "glimmet/settings/xmlsettingshandler.h"
#include "glimmet/viewers/transferlogreader.h"

namespace glimmet {

CViewerYombe::CViewerYombe()
    : CViewer(kViewerMakersPlayer)
{}

bool CViewerYombe::Launch(const QString&, const QString& logFolder)
{
    if (m_program.isEmpty())
        return false;
    return start(m_program, {u"LOG_"_qs + logFolder + kTransferLogName});
}

} // namespace glimmet
