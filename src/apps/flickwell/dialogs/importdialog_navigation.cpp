// CImportDialog: moving between folders, and accepting files.

#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "corbane/filedialogs/tree/filefolderproxymodel.h"
#include "corbane/filedialogs/tree/pathrules.h"
#include "corbane/views/treecombobox.h"
#include "flickwell/dialogs/import/importtexts.h"
#include "flickwell/dialogs/importdialog.h"

#include <QItemSelectionModel>
#include <QLineEdit>

namespace flickwell {

using namespace importtexts;

namespace {

bool isFolder(const QModelIndex& index)
{
    return index.data(CFileFolderItem::IsFolderRole).toBool();
}

} // namespace

QModelIndex CImportDialog::currentRootIndex() const
{
    return m_listProxy->mapToSource(m_form.list->rootIndex());
}

QModelIndexList CImportDialog::selectedModelIndexes() const
{
    return m_listProxy->mapListToSource(m_form.list->selectedItems());
}

// Nothing, after a message, for a shortcut without a target.
std::optional<QModelIndex> CImportDialog::resolveShortcut(const QModelIndex& index)
{
    if (!index.isValid())
        return index;
    const QString name = m_model->itemName(index);
    const QModelIndex target = corbane::followShortcut(*m_model, index);
    if (target.isValid())
        return target;
    informAbout(name, kDeadShortcut());
    return std::nullopt;
}

void CImportDialog::setRootIndex(const QModelIndex& index)
{
    const std::optional<QModelIndex> folder = resolveShortcut(index.siblingAtColumn(0));
    if (folder && (!folder->isValid() || isFolder(*folder))) {
        m_model->exploreIndex(*folder, true);
        if (*folder != currentRootIndex()) {
            m_form.list->itemSelectionModel()->clear();
            m_form.list->setRootIndex(m_listProxy->mapFromSource(*folder));
        }
        m_history.visit(*folder);
    }
    m_form.lookIn->setCurrentModelIndex(m_treeProxy->mapFromSource(currentRootIndex()));
    updateControls();
}

void CImportDialog::onInitialPathIndex(const QModelIndex& index)
{
    m_history.clear();
    setRootIndex(index);
}

void CImportDialog::onBack()
{
    setRootIndex(m_history.goBack(*m_model).value_or(currentRootIndex()));
}

void CImportDialog::onUp()
{
    setRootIndex(currentRootIndex().parent());
}

void CImportDialog::onSelectionChanged()
{
    const QStringList names = m_model->fileNamesOrPaths(selectedModelIndexes(), false);
    if (!names.isEmpty()) {
        m_nameTyped = false;
        m_form.fileName->setText(corbane::quotedNames(names));
    } else if (!m_nameTyped) {
        m_form.fileName->clear();
    }
    updateControls();
}

void CImportDialog::onListViewActivated(const QModelIndex&)
{
    onAccept();
}

void CImportDialog::onFileNameTextChanged()
{
    updateAcceptState();
}

void CImportDialog::onFileNameEnterPressed()
{
    m_nameTyped = true;
    onAccept();
}

void CImportDialog::onAccept()
{
    QModelIndexList selected = selectedModelIndexes();
    if (selected.isEmpty()) {
        handleTypedName(m_form.fileName->text());
    } else if (isFolder(selected.first())) {
        setRootIndex(selected.first());
    } else {
        selected.removeIf(isFolder);
        acceptFiles(selected);
    }
}

void CImportDialog::acceptFiles(const QModelIndexList& files)
{
    m_selectedPaths.clear();
    for (const QModelIndex& file : files) {
        if (!addSelectedItem(file)) {
            // The caller reads the paths whatever the dialog's result.
            m_selectedPaths.clear();
            return;
        }
    }
    accept();
}

bool CImportDialog::addSelectedItem(const QModelIndex& file)
{
    const std::optional<QModelIndex> target = resolveShortcut(file);
    if (!target)
        return false;

    const QString name = m_model->itemName(*target);
    const QString path = target->data(CFileFolderItem::PathRole).toString();
    if (!corbane::isValidFileName(name)) {
        informAbout(name, kInvalidName());
        return false;
    }
    if (!isFileNameLengthValid(path))
        return false;
    m_selectedPaths.append(path);
    return true;
}

bool CImportDialog::isFileNameLengthValid(const QString& path)
{
    if (path.size() <= corbane::kMaxPathLength)
        return true;
    informAbout(path, kTooLong());
    return false;
}

bool CImportDialog::handleNotFoundName(const QString& name)
{
    if (!std::exchange(m_notFoundShown, true))
        informAbout(name, kNotFound());
    return false;
}

void CImportDialog::handleTypedName(const QString& text)
{
    using corbane::TypedText;
    const TypedText typed = corbane::resolveTypedText(*m_model, text, currentRootIndex());
    if (m_model->work().isInterrupted())
        return;

    switch (typed.kind) {
    case TypedText::Nothing:
        break;
    case TypedText::Up:
    case TypedText::Folder:
        setRootIndex(typed.kind == TypedText::Up ? currentRootIndex().parent() : typed.index);
        m_nameTyped = false;
        m_form.fileName->clear();
        break;
    case TypedText::File:
        acceptFiles({typed.index});
        break;
    case TypedText::NewName:
        handleNotFoundName(typed.name);
        break;
    case TypedText::Wildcard:
        m_nameTyped = true;
        setRootIndex(typed.index);
        m_listProxy->setFilterRegularExpression(corbane::wildcardFilter(typed.name));
        break;
    case TypedText::NoSuchPath:
        informAbout(text, kNoSuchPath());
        break;
    }
}

} // namespace flickwell
