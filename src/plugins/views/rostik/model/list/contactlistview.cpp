#include "rostik/model/list/contactlistview.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/services/editmenu.h"
#include "rostik/common/helpers.h"
#include "rostik/model/list/contactlisthost.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/model/widgets/thumbnaildata.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace {

constexpr int kMenuFontHint = 0xF0000002;
const QStringList kContactFileSuffixes = {u"vcf"_qs, u"csv"_qs, u"txt"_qs};

QStringList localPaths(const QMimeData& data, bool contactFilesOnly)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        const QString path = url.toLocalFile();
        if (path.isEmpty())
            continue;
        if (!contactFilesOnly || kContactFileSuffixes.contains(QFileInfo(path).suffix().toLower()))
            paths.append(path);
    }
    return paths;
}

} // namespace

CContactListView::CContactListView(QWidget* parent)
    : CCommonListView(parent, true)
{
    setAcceptDrops(true);
    if (QAbstractItemView* tiles = thumbnailViewWidget()) {
        tiles->setDragEnabled(true);
        tiles->setAcceptDrops(true);
        tiles->setDragDropMode(QAbstractItemView::DragDrop);
    }
    setDragDropShowSelectedItems(false);
}

CContactListHost* CContactListView::host()
{
    for (QObject* object = parent(); object; object = object->parent()) {
        if (auto* found = dynamic_cast<CContactListHost*>(object))
            return found;
    }
    return nullptr;
}

void CContactListView::ConnectionStatusChanged(bool bConnected)
{
    m_connected = bConnected;
}

bool CContactListView::isValidDrop(const QMimeData& data)
{
    ShowDropIndicator(false);
    if (data.hasFormat(QString::fromLatin1(kContactsMimeType)))
        return false;
    CContactListHost* const owner = host();
    if (owner && owner->pictureWriteSupported() && canDecodeThumbnail(&data)) {
        ShowDropIndicator(true);
        return true;
    }
    return owner && owner->canAcceptMimeData(data);
}

void CContactListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && isValidDrop(*event->mimeData()))
        event->accept();
    else
        event->ignore();
}

bool CContactListView::checkDropPosition(QPoint, const QMimeData& data, int)
{
    return data.hasUrls() && m_connected;
}

bool CContactListView::handleDrop(QDropEvent* event)
{
    if (!event || !event->mimeData() || !event->mimeData()->hasUrls())
        return false;
    if (canDecodeThumbnail(event->mimeData()))
        return dropPicture(event);

    const QStringList paths = localPaths(*event->mimeData(), false);
    if (event->buttons() == Qt::RightButton) {
        if (!confirmCopy(event->position().toPoint()))
            return false;
    }
    emit ImportContacts(paths);
    return true;
}

bool CContactListView::dropPicture(QDropEvent* event)
{
    const QPixmap picture = thumbnailFromMimeData(event->mimeData());
    if (picture.isNull()) {
        CCommonMessageBox box(
            CCommonMessageBox::Warning, QCoreApplication::translate("Messagebox title", "Contacts"),
            QCoreApplication::translate(
                "Error message", "The file is not a valid JPG, JPEG, JPE, JFIF, BMP or PNG file."),
            CCommonMessageBox::Ok, this, Qt::Dialog);
        box.exec();
        return false;
    }
    QAbstractItemView* page =
        getViewMode() == ViewModeThumbnail ? thumbnailViewWidget() : detailViewWidget();
    const QModelIndex index = page ? page->indexAt(event->position().toPoint()) : QModelIndex();
    CContactListHost* const owner = host();
    if (!index.isValid() || !owner)
        return false;
    return owner->setContactPicture(index, picture);
}

bool CContactListView::confirmCopy(const QPoint& position)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QCoreApplication::translate("Menu text", "&Copy"));
    copy->setFont(rostik::styleFont(kMenuFontHint));
    menu.addSeparator();
    menu.addAction(QCoreApplication::translate("Menu text", "&Cancel"));
    return menu.exec(mapToGlobal(position)) == copy;
}

bool CContactListView::eventFilter(QObject*, QEvent* event)
{
    if (!event)
        return false;
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        const QMimeData* data = enter->mimeData();
        if (data && isValidDrop(*data) && !canDecodeThumbnail(data)) {
            enter->accept();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        const QStringList paths = data && data->hasUrls() ? localPaths(*data, true) : QStringList();
        if (!paths.isEmpty()) {
            emit ImportContacts(paths);
            drop->accept();
            return true;
        }
    }
    event->ignore();
    return false;
}

void CContactsLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    corbane::execEditMenu(*this, event->globalPos());
}
