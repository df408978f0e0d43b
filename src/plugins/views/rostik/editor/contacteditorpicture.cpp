// The contact editor's picture commands. The Common tab's button holds the picture; the Simple
// page's button shows a copy of it.

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filedialogs/commonfiledialog.h"
#include "rostik/common/helpers.h"
#include "rostik/editor/contacteditor.h"
#include "rostik/editor/thumbnailbutton.h"
#include "rostik/model/widgets/thumbnaildata.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMenu>

namespace {

constexpr int kPictureDialogFlags = 186;

using rostik::menuText;

QString pictureFilter()
{
    const char* filters[] = {"Image files (*.jpg *.jpeg *.jpe *.jfif *.bmp *.png)",
                             "JPEG (*.jpg *.jpeg *.jpe *.jfif)", "Windows Bitmap (*.bmp)",
                             "Portable Network Graphics (*.png)"};
    QStringList parts;
    for (const char* filter : filters)
        parts << QCoreApplication::translate("File filter", filter);
    return parts.join(u';');
}

QPixmap loadPicture(CCommonFileDialog& dialog, const QString& path)
{
    QPixmap picture;
    if (CCommonFileDialog::isPhonePath(path)) {
        QByteArray bytes;
        if (dialog.downLoad(bytes))
            picture.loadFromData(bytes);
    } else {
        picture.load(path);
    }
    return picture;
}

} // namespace

void CContactEditor::connectPictureCommands()
{
    connect(ui.thumbnailButton, &QPushButton::clicked, this,
            &CContactEditor::on_thumbnailButton_clicked);
    connect(ui.commonThumbnailButton, &QPushButton::clicked, this,
            &CContactEditor::on_commonThumbnailButton_clicked);
    connect(ui.thumbnailButton, &QWidget::customContextMenuRequested, this,
            &CContactEditor::on_thumbnailButton_customContextMenuRequested);
    connect(ui.commonThumbnailButton, &QWidget::customContextMenuRequested, this,
            &CContactEditor::on_commonThumbnailButton_customContextMenuRequested);
}

void CContactEditor::on_commonThumbnailButton_clicked()
{
    on_thumbnailButton_clicked();
}

void CContactEditor::on_thumbnailButton_customContextMenuRequested(const QPoint& position)
{
    onPictureMenuRequested(ui.thumbnailButton, position);
}

void CContactEditor::on_commonThumbnailButton_customContextMenuRequested(const QPoint& position)
{
    onPictureMenuRequested(ui.commonThumbnailButton, position);
}

void CContactEditor::markPictureChanged()
{
    m_pictureChanged = true;
    setContactModified(true);
}

void CContactEditor::takePicture(const QPixmap& picture)
{
    if (!ui.commonThumbnailButton->setThumbnail(picture, true))
        return;
    ui.thumbnailButton->setThumbnail(ui.commonThumbnailButton->thumbnail(), false);
    markPictureChanged();
}

void CContactEditor::on_thumbnailButton_clicked()
{
    CCommonFileDialog dialog(this, QStringLiteral("{DA479C8F-72DA-407a-BF46-1FD318D8D29F}"),
                             kPictureDialogFlags, nullptr);
    dialog.setFileFilter(pictureFilter());
    dialog.setPath(rostik::myPicturesPath());
    if (!dialog.show())
        return;
    const QStringList paths = dialog.selectedFilePaths();
    if (paths.isEmpty())
        return;
    const QPixmap picture = loadPicture(dialog, paths.first());
    if (picture.isNull()) {
        CCommonMessageBox::warning(
            this, QCoreApplication::translate("Messagebox title", "Contact Editor"),
            QCoreApplication::translate(
                "Error message", "The file is not a valid JPG, JPEG, JPE, JFIF, BMP or PNG file."),
            CCommonMessageBox::Ok);
        return;
    }
    takePicture(rostik::scaledPixmap(picture, kPictureBox.width(), kPictureBox.height()));
}

void CContactEditor::onPictureMenuRequested(CThumbnailButton* button, const QPoint& position)
{
    const bool hasPicture = !ui.commonThumbnailButton->thumbnail().isNull();
    QMenu menu(this);
    if (hasPicture) {
        menu.addAction(menuText("&Change"), this, &CContactEditor::on_thumbnailButton_clicked);
        QAction* copy = menu.addAction(menuText("&Copy"), this, &CContactEditor::onCopyThumbnail);
        copy->setShortcut(QKeySequence::Copy);
    } else {
        menu.addAction(menuText("&Add"), this, &CContactEditor::on_thumbnailButton_clicked);
    }
    QAction* paste = menu.addAction(menuText("&Paste"), this, &CContactEditor::onPasteThumbnail);
    paste->setShortcut(QKeySequence::Paste);
    const QClipboard* clipboard = QApplication::clipboard();
    paste->setEnabled(clipboard && canDecodeThumbnail(clipboard->mimeData()));
    if (hasPicture) {
        QAction* remove =
            menu.addAction(menuText("&Delete"), this, &CContactEditor::on_deleteThumbnail);
        remove->setShortcut(QKeySequence(Qt::Key_Delete));
    }
    menu.exec(button->mapToGlobal(position));
}

void CContactEditor::onCopyThumbnail()
{
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setMimeData(ui.commonThumbnailButton->createMimeData());
}

void CContactEditor::onPasteThumbnail()
{
    const QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return;
    const QPixmap picture = thumbnailFromMimeData(clipboard->mimeData());
    if (!picture.isNull())
        takePicture(picture);
}

void CContactEditor::on_deleteThumbnail()
{
    if (ui.commonThumbnailButton->thumbnail().isNull())
        return;
    CCommonMessageBox box(
        CCommonMessageBox::Question,
        QCoreApplication::translate("Messagebox title", "Contact Editor"),
        QCoreApplication::translate(
            "Error message", "Are you sure you want to delete the thumbnail of the contact?"),
        CCommonMessageBox::Yes | CCommonMessageBox::No, this, Qt::Dialog);
    if (box.exec() != CCommonMessageBox::Yes)
        return;
    ui.commonThumbnailButton->clearThumbnail();
    ui.thumbnailButton->clearThumbnail();
    markPictureChanged();
}

void CContactEditor::onThumbnailChanged()
{
    // The picture comes from the button that took the drop, wherever the focus is.
    auto* dropTarget = qobject_cast<CThumbnailButton*>(sender());
    CThumbnailButton* other =
        dropTarget == ui.thumbnailButton ? ui.commonThumbnailButton : ui.thumbnailButton;
    if (dropTarget)
        other->setThumbnail(dropTarget->thumbnail(), false);
    markPictureChanged();
}
