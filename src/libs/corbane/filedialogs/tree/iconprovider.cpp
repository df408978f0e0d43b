#include "corbane/filedialogs/tree/iconprovider.h"

#include "corbane/filedialogs/tree/filefolderitem.h"
#include "corbane/shell/shellicons.h"

#include <QApplication>
#include <QStyle>
#include <qapplicationstatic.h>

namespace {

constexpr QSize kLargeSize(32, 32);

Q_APPLICATION_STATIC(CIconProvider, sharedProvider)

QIcon styleIcon(QStyle::StandardPixmap which)
{
    QIcon icon = QApplication::style()->standardIcon(which);
    CIconProvider::ensureLargePixmap(icon);
    return icon;
}

} // namespace

CIconProvider& CIconProvider::shared()
{
    return *sharedProvider;
}

CIconProvider::CIconProvider()
    : m_fileIcon(genericIcon(false))
    , m_folderIcon(genericIcon(true))
    , m_driveIcon(styleIcon(QStyle::SP_DriveHDIcon))
    , m_networkIcon(styleIcon(QStyle::SP_DriveNetIcon))
    , m_desktopIcon(styleIcon(QStyle::SP_DesktopIcon))
{}

QIcon CIconProvider::icon(unsigned type, const QString& extension)
{
    if (type & CFileFolderItem::DesktopFlag)
        return m_desktopIcon;
    if (type & CFileFolderItem::DriveFlag)
        return m_driveIcon;
    if (type & CFileFolderItem::NetworkFlag)
        return m_networkIcon;
    if (type & CFileFolderItem::FolderFlag)
        return m_folderIcon;
    if (type & CFileFolderItem::FileFlag)
        return extension.isEmpty() ? m_fileIcon : extensionIcon(extension);
    return {};
}

void CIconProvider::ensureLargePixmap(QIcon& icon)
{
    const QSize size = icon.actualSize(kLargeSize);
    if (!icon.isNull() && size.expandedTo(kLargeSize) != size)
        icon.addPixmap(icon.pixmap(kLargeSize).scaled(kLargeSize));
}

QIcon CIconProvider::extensionIcon(const QString& extension)
{
    QIcon& icon = m_extensionIcons[extension];
    if (icon.isNull())
        icon = fileTypeIcon(u'.' + extension);
    return icon.isNull() ? m_fileIcon : icon;
}
