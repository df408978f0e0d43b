// CFileDialog: what OK does. A phone may leave while a message box is open, so an index that is
// used after one is persistent.

#include "corbane/filedialogs/dialogs/filedialog.h"
#include "corbane/filedialogs/lineedit.h"
#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/pathrules.h"

#include <QComboBox>

#include <algorithm>

using namespace corbane::filetexts;
using corbane::TypedText;
using Item = CFileFolderItem;

void CFileDialog::onFileNameEnterPressed()
{
    m_fileNameTyped = true;
    onAccept();
}

void CFileDialog::onListViewActivated(const QModelIndex& index)
{
    // A double click on a folder opens it, on a file accepts it.
    if (index.isValid() && !selectedItems().contains(index.siblingAtColumn(Item::NameColumn)))
        selectItem(index);
    onAccept();
}

void CFileDialog::onAccept()
{
    m_selectedFileNames.clear();
    m_selectedFilePaths.clear();
    const QModelIndexList selection = selectedItems();
    if (selection.isEmpty())
        acceptTypedText(m_fileNameEdit->text());
    else
        acceptSelection(selection);
}

void CFileDialog::acceptSelection(const QModelIndexList& selection)
{
    if (selection.first().data(Item::IsFolderRole).toBool())
        return setRootIndex(selection.first());

    QList<QPersistentModelIndex> files;
    for (const QModelIndex& index : selection) {
        if (index.data(Item::IsFileRole).toBool())
            files.append(index);
    }
    if (!m_fileMustExist)
        return acceptFiles(files);
    m_model.checkExists(files, [this, files](const QList<bool>& exist) {
        if (!dropVanishedFiles(files, exist))
            acceptFiles(files);
    });
}

void CFileDialog::acceptFiles(QList<QPersistentModelIndex> files)
{
    if (files.isEmpty())
        return finishAccept();
    const QPersistentModelIndex file = files.takeFirst();
    const auto take = [this, files](const QModelIndex& item) {
        if (item.isValid() && acceptItem(item))
            acceptFiles(files);
    };
    if (m_openMode)
        followShortcut(file, take);
    else
        take(file);
}

bool CFileDialog::dropVanishedFiles(const QList<QPersistentModelIndex>& files,
                                    const QList<bool>& exist)
{
    QString firstName;
    for (qsizetype at = 0; at < files.size(); ++at) {
        if (exist.value(at) || !files.at(at).isValid())
            continue;
        if (firstName.isEmpty())
            firstName = m_model.itemName(files.at(at));
        m_model.removeItem(files.at(at));
    }
    if (firstName.isEmpty())
        return false;
    showError(kNotFound().arg(firstName));
    return true;
}

bool CFileDialog::acceptItem(const QModelIndex& item)
{
    const QString name = m_model.itemName(item);
    const QString path = item.data(Item::PathRole).toString();
    if (!checkFileName(name, true) || !checkPathLength(path, true))
        return false;
    if (!m_openMode)
        return acceptForSaving(item.parent(), name, path);
    choose(item.parent(), name, path);
    return true;
}

void CFileDialog::acceptTypedText(const QString& text)
{
    corbane::resolveTypedText(m_model, text, m_rootIndex, [this, text](const TypedText& typed) {
        acceptTypedText(text, typed);
    });
}

void CFileDialog::acceptTypedText(const QString& text, const TypedText& typed)
{
    switch (typed.kind) {
    case TypedText::Nothing:
        return;
    case TypedText::Up:
    case TypedText::Folder:
        setRootIndex(typed.kind == TypedText::Up ? m_rootIndex.parent() : typed.index);
        m_fileNameEdit->clear();
        m_fileNameTyped = false;
        return;
    case TypedText::File:
        return acceptSelection({typed.index});
    case TypedText::Wildcard:
        if (m_openMode)
            return applyWildcard(typed);
        [[fallthrough]];
    case TypedText::NewName:
        if (acceptNewName(typed.index, typed.name))
            closeAccepted();
        return;
    case TypedText::NoSuchPath:
        showError(kNoSuchPath().arg(text));
        return;
    }
}

void CFileDialog::applyWildcard(const TypedText& typed)
{
    m_fileNameTyped = true;
    if (!typed.index.isValid())
        showError(kNoSuchPath().arg(m_fileNameEdit->text()));
    else if (typed.index != m_rootIndex)
        setRootIndex(typed.index);
    m_listProxy.setFilterRegularExpression(corbane::wildcardFilter(typed.name));
}

bool CFileDialog::acceptNewName(const QModelIndex& folder, const QString& name)
{
    if (m_openMode) {
        showError(kNotFound().arg(name));
        return false;
    }
    const QString folderPath = folder.data(Item::PathRole).toString();
    if (folderPath.isEmpty()) {
        showError(kUnableToSave());
        return false;
    }
    const QString path = corbane::joinPath(folderPath, name);
    return checkFileName(name, true) && checkPathLength(path, true)
           && acceptForSaving(folder, name, path);
}

bool CFileDialog::acceptForSaving(const QPersistentModelIndex& folder, QString name, QString path)
{
    addDefaultSuffix(name, path);
    if (m_confirmOverwrite && !confirmOverwrite(folder, name))
        return false;
    if (!folder.data(Item::WritableRole).toBool()) {
        showError(kUnableToSave());
        return false;
    }
    choose(folder, name, path);
    return true;
}

/// Asks when the file exists. Where that is not known, since the folder could not be read, the
/// question cannot be asked, and the name is refused.
bool CFileDialog::confirmOverwrite(const QPersistentModelIndex& folder, const QString& name)
{
    if (m_model.findChild(folder, name).isValid())
        return ask(kOverwriteQuestion().arg(name));
    if (!m_model.isUnreadable(folder))
        return true;
    showError(kFolderUnreadable().arg(folder.data().toString()));
    return false;
}

bool CFileDialog::checkFileName(const QString& name, bool report)
{
    if (corbane::isValidFileName(name))
        return true;
    if (report)
        showError(kInvalidName().arg(name));
    return false;
}

bool CFileDialog::checkPathLength(const QString& path, bool report)
{
    if (path.size() <= corbane::kMaxPathLength)
        return true;
    if (report)
        showError(kTooLong().arg(path));
    return false;
}

void CFileDialog::addDefaultSuffix(QString& name, QString& path) const
{
    const QString suffix = m_filters.value(m_fileTypeCombo->currentIndex()).defaultSuffix;
    const bool endsWithDot = name.endsWith(u'.');
    if (suffix.isEmpty() || (name.contains(u'.') && !endsWithDot))
        return;

    const QString addition = endsWithDot ? suffix : u'.' + suffix;
    if (path.size() + addition.size() <= corbane::kMaxPathLength) {
        name += addition;
        path += addition;
    }
}

void CFileDialog::finishAccept()
{
    m_chosenFileContents.reset();
    if (!m_openMode || !corbane::isPhonePath(m_selectedFilePaths.value(0)))
        return closeAccepted();
    m_model.readFile(
        m_selectedFolder, m_selectedFileNames.first(),
        [this](std::optional<QByteArray> contents) { onChosenFileRead(std::move(contents)); });
}

void CFileDialog::onChosenFileRead(std::optional<QByteArray> contents)
{
    if (contents) {
        m_chosenFileContents = std::move(contents);
        return closeAccepted();
    }
    const QString name = m_selectedFileNames.first();
    showError(
        (m_model.isReachable(m_selectedFolder) ? kFileUnreadable : kPhoneLeftDuringRead)().arg(
            name));
}

void CFileDialog::choose(const QModelIndex& folder, const QString& name, const QString& path)
{
    if (m_selectedFileNames.isEmpty())
        m_selectedFolder = folder;
    m_selectedFileNames.append(name);
    m_selectedFilePaths.append(path);
}
