// CFileDialog: the operations on files.

#include "corbane/filedialogs/commonfiledialog.h"
#include "corbane/filedialogs/dialogs/filedialog.h"
#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/pathrules.h"
#include "platform/outwardactions.h"

#include <QAbstractItemView>
#include <QSaveFile>

#include <algorithm>

using Item = CFileFolderItem;

bool CFileDialog::downLoad(QByteArray& data)
{
    if (!isAccepted() || !m_chosenFileContents)
        return false;
    data = *m_chosenFileContents;
    return true;
}

void CFileDialog::upload(const QByteArray& data, std::function<void(bool)> done)
{
    if (!isAccepted())
        return done(false);
    m_model.writeFile(m_selectedFolder, m_selectedFileNames.first(), data, std::move(done));
}

void CFileDialog::onNewFolder()
{
    m_listView->setFocus();
    m_model.createFolder(m_rootIndex, [this](const QModelIndex& folder) {
        if (!folder.isValid())
            return showError(corbane::filetexts::kNoNewFolder());
        selectItem(folder);
        onRename();
    });
}

void CFileDialog::onRename()
{
    const QModelIndexList items = m_listView->selectedItems();
    if (items.size() == 1 && items.first().data(Item::CanRenameRole).toBool())
        m_listView->currentView()->edit(items.first());
}

void CFileDialog::onDelete()
{
    if (!m_rootIndex.isValid() || !canDelete())
        return;
    const QModelIndexList items = selectedItems();
    deleteItems({items.begin(), items.end()});
}

bool CFileDialog::canDelete() const
{
    const QModelIndexList items = selectedItems();
    return !items.isEmpty() && std::ranges::all_of(items, [](const QModelIndex& item) {
        return item.data(Item::CanDeleteRole).toBool();
    });
}

void CFileDialog::onOpen()
{
    const QModelIndexList items = selectedItems();
    if (items.value(0).data(Item::IsFolderRole).toBool())
        return setRootIndex(items.first());

    for (const QString& path : m_model.fileNamesOrPaths(items, true)) {
        if (corbane::isPhonePath(path))
            openCopy(corbane::splitPhonePath(path).last());
        else
            platform::outwardActions().open(QUrl::fromLocalFile(path));
    }
}

void CFileDialog::openCopy(const QString& phoneFileName)
{
    m_model.readFile(
        m_rootIndex, phoneFileName, [this, phoneFileName](const std::optional<QByteArray>& data) {
            const QString file = data ? copyToTempFile(phoneFileName, *data) : QString();
            if (!file.isEmpty())
                platform::outwardActions().open(QUrl::fromLocalFile(file));
        });
}

QString CFileDialog::copyToTempFile(const QString& phoneFileName, const QByteArray& data)
{
    const qsizetype dot = phoneFileName.lastIndexOf(u'.');
    const qsizetype stemLength = dot > 0 ? dot : phoneFileName.size();
    const QString path = CCommonFileDialog::GetUniqueTempFileName(phoneFileName.first(stemLength),
                                                                  phoneFileName.sliced(stemLength));
    QSaveFile file(path);
    // A write that waits in the buffer fails only in the flush; the commit would not see it.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size()
        || !file.flush() || !file.commit()) {
        return {};
    }
    m_tempFiles.append(path);
    return path;
}
