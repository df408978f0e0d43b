#pragma once

#include "platform/export.h"

#include <QHash>
#include <QIcon>

/// The icon of an item that has none of its own. For the GUI thread only.
class KAVREL_EXPORT CIconProvider
{
public:
    /// Lives as long as the application object.
    static CIconProvider& shared();

    CIconProvider();

    /// `type` holds CFileFolderItem's flags; `extension` has no dot.
    QIcon icon(unsigned type, const QString& extension);

    /// Gives the icon a picture of 32 x 32 pixels if it has only smaller ones.
    static void ensureLargePixmap(QIcon& icon);

private:
    QIcon extensionIcon(const QString& extension);

    QIcon m_fileIcon;
    QIcon m_folderIcon;
    QIcon m_driveIcon;
    QIcon m_networkIcon;
    QIcon m_desktopIcon;
    QHash<QString, QIcon> m_extensionIcons;
};
