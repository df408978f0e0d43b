/*
 * Shows one of four pictures, picked by two flags, and takes drops of files or of list rows. The
 * setters of pictures and flags end in updateImage(), which keeps the label's pixmap in step with
 * them. Drops are filtered as the drag enters, and files are checked again when they land.
 */
#include "flickwell/widgets/phoneimage.h"

#include "flickwell/widgets/videodrops.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace flickwell {

CPhoneImage::CPhoneImage(QWidget* parent)
    : QLabel(parent)
{
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
}

void CPhoneImage::setPhonePixmap(const QPixmap& pixmap)
{
    m_phone.normal = pixmap;
    updateImage();
}

void CPhoneImage::setPhoneDisabledPixmap(const QPixmap& pixmap)
{
    m_phone.disabled = pixmap;
    updateImage();
}

void CPhoneImage::setDefaultPixmap(const QPixmap& pixmap)
{
    m_default.normal = pixmap;
    updateImage();
}

void CPhoneImage::setDefaultDisabledPixmap(const QPixmap& pixmap)
{
    m_default.disabled = pixmap;
    updateImage();
}

void CPhoneImage::setUseDefault(bool useDefault)
{
    m_useDefault = useDefault;
    updateImage();
}

void CPhoneImage::setInactive(bool inactive)
{
    m_inactive = inactive;
    updateImage();
}

void CPhoneImage::updateImage()
{
    const Pictures& pictures = m_useDefault ? m_default : m_phone;
    setPixmap(m_inactive ? pictures.disabled : pictures.normal);
}

void CPhoneImage::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData& dragged = *event->mimeData();
    // URLs must be videos throughout; a drag without URLs passes only if selections are accepted.
    // An inactive picture refuses both.
    if (!m_inactive && (dragged.hasUrls() ? holdsOnlyVideos(dragged) : m_acceptsSelection))
        acceptAsCopy(event);
    else
        event->ignore();
}

void CPhoneImage::dragMoveEvent(QDragMoveEvent* event)
{
    acceptAsCopy(event);
}

void CPhoneImage::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        const QStringList paths = intakeDroppedFiles(*event->mimeData(), MissingFile::RefusesDrop);
        // With no path to hand on, the drop is refused and no signal goes out.
        if (paths.isEmpty())
            return event->ignore();
        emit filesDropped(paths);
    } else {
        emit selectionDropped();
    }
    acceptAsCopy(event);
}

} // namespace flickwell
