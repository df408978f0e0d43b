/*
 * Opens the target folder through the platform's outward actions, so it needs no program path or
 * prepared file, and Launch always returns true.
 */
#include "glimmet/viewers/viewerexplorer.h"

#include "glimmet/settings/xmlsettingshandler.h"
#include "platform/outwardactions.h"

#include <QUrl>

namespace glimmet {

CViewerExplorer::CViewerExplorer(const QString& displayName)
    : CViewer(kViewerFolder)
{
    m_displayName = displayName;
}

bool CViewerExplorer::Launch(const QString& targetFolder, const QString&)
{
    platform::outwardActions().open(QUrl::fromLocalFile(targetFolder));
    return true;
}

} // namespace glimmet
