/*
 * Keeps one picture and makes the icon and tooltip follow it whenever it is set or cleared. For a
 * drag coming in, dragEnterEvent decides once whether the data can be decoded, and the move and
 * drop handlers reuse that answer from m_dragAccepted. For a drag going out, mousePressEvent notes
 * where the button went down, and mouseMoveEvent starts the drag from there with the data of
 * createMimeData.
 */
#include "rostik/editor/thumbnailbutton.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "platform/filenames.h"
#include "rostik/model/widgets/thumbnaildata.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryFile>
#include <QUrl>

namespace {

QString tooltipText(const char* text)
{
    return QCoreApplication::translate("Tooltip", text);
}

} // namespace

CThumbnailButton::CThumbnailButton(QWidget* parent)
    : QPushButton(parent)
{
    // Tooltips appear even while the window is inactive.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    clearThumbnail();
}

// Defined here because the header only declares QTemporaryFile, and the unique_ptr needs the whole
// type to delete it.
CThumbnailButton::~CThumbnailButton() = default;

// A null picture returns false although it clears the button. The question is asked only when
// there is a picture to lose, and a refusal leaves everything as it was. No signal is emitted
// here; dropEvent does that itself.
bool CThumbnailButton::setThumbnail(const QPixmap& picture, bool ask)
{
    if (picture.isNull()) {
        clearThumbnail();
        return false;
    }
    if (ask && !m_picture.isNull()) {
        CCommonMessageBox box(
            CCommonMessageBox::Question,
            QCoreApplication::translate("Messagebox title", "Contact Editor"),
            QCoreApplication::translate(
                "Error message", "Are you sure you want to change the thumbnail of the contact?"),
            CCommonMessageBox::Yes | CCommonMessageBox::No, this, Qt::Dialog);
        if (box.exec() != CCommonMessageBox::Yes)
            return false;
    }
    m_picture = picture;
    setIcon(QIcon(m_picture));
    updateToolTip();
    return true;
}

void CThumbnailButton::clearThumbnail()
{
    m_picture = QPixmap();
    setIcon(QIcon(QStringLiteral(":/ContactEditor/Resources/zq11793.png")));
    updateToolTip();
}

void CThumbnailButton::setDeviceConnected(bool connected)
{
    m_deviceConnected = connected;
    // A disabled button takes no clicks, but its tooltip still shows and asks for a device.
    setEnabled(connected);
    updateToolTip();
}

QMimeData* CThumbnailButton::createMimeData()
{
    auto* data = new QMimeData;
    data->setImageData(m_picture.toImage());
    // Destroying the previous QTemporaryFile deletes its file. The new one stays on disk until the
    // next call or the end of the button, so a drop target can still read it after the drag.
    m_dragFile.reset();
    m_dragFile =
        std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(m_dragFileTemplate));
    // The unique name exists only once open has created the file, so fileName is read after it.
    if (m_dragFile->open()) {
        if (m_picture.save(m_dragFile.get(), "PNG"))
            data->setUrls({QUrl::fromLocalFile(m_dragFile->fileName())});
        // Closing writes out the data and does not delete the file.
        m_dragFile->close();
    }
    return data;
}

void CThumbnailButton::updateToolTip()
{
    const bool hasPicture = !m_picture.isNull();
    if (hasPicture)
        setToolTip(m_deviceConnected ? tooltipText("Click to change the thumbnail")
                                     : tooltipText("Connect a device to change the thumbnail"));
    else
        setToolTip(m_deviceConnected ? tooltipText("Click to add a thumbnail")
                                     : tooltipText("Connect a device to add a thumbnail"));
}

void CThumbnailButton::setDragFileTemplate(const QString& fileTemplate)
{
    // The template is made of the contact's name, which may hold a slash or "..".
    m_dragFileTemplate = platform::safeFileName(fileTemplate, QStringLiteral("dummyXXXXXX.png"));
}

void CThumbnailButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->position().toPoint();
    QPushButton::mousePressEvent(event);
}

void CThumbnailButton::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: a press at (10, 10) and a move to (14, 17) give 4 + 7
    // = 11, which starts a drag when the system's distance is 10.
    const bool dragging = !m_picture.isNull() && (event->buttons() & Qt::LeftButton)
                          && (event->position().toPoint() - m_pressPosition).manhattanLength()
                                 >= QApplication::startDragDistance();
    if (dragging) {
        auto* drag = new QDrag(this);
        drag->setPixmap(m_picture);
        // The drag takes ownership of the mime data.
        drag->setMimeData(createMimeData());
        drag->exec(Qt::CopyAction);
    }
    QPushButton::mouseMoveEvent(event);
}

void CThumbnailButton::dragEnterEvent(QDragEnterEvent* event)
{
    m_dragAccepted = canDecodeThumbnail(event->mimeData());
    if (m_dragAccepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CThumbnailButton::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_dragAccepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CThumbnailButton::dragLeaveEvent(QDragLeaveEvent* /*event*/)
{
    m_dragAccepted = false;
}

void CThumbnailButton::dropEvent(QDropEvent* event)
{
    if (m_dragAccepted) {
        const QPixmap picture = thumbnailFromMimeData(event->mimeData());
        // Without the null check, data that fails to decode would make setThumbnail clear the
        // present picture.
        if (!picture.isNull() && setThumbnail(picture, true)) {
            emit thumbnailChanged();
            event->acceptProposedAction();
        }
    }
    // The source is never told that the drop was performed, so it deletes nothing.
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}
