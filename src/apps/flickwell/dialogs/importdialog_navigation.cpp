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

// An invalid index has no data and gives false, so callers that accept the top level must test for
// it separately.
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
void CImportDialog::resolveShortcut(const QModelIndex& index,
                                    std::function<void(const QModelIndex&)> done)
{
    // The top level is no item and cannot be a shortcut, so it goes straight on.
    if (!index.isValid())
        return done(index);
    // The name is read now and copied into the callback, which therefore needs no index to name
    // the item in its message.
    const QString name = m_model->itemName(index);
    corbane::followShortcut(*m_model, index, [this, name, done](const QModelIndex& target) {
        if (!target.isValid())
            return informAbout(name, kDeadShortcut());
        done(target);
    });
}

void CImportDialog::setRootIndex(const QModelIndex& index)
{
    // The index may come from any column of a row, but folders are compared and shown by their
    // first column. A shortcut that leads to a file is ignored here.
    resolveShortcut(index.siblingAtColumn(0), [this](const QModelIndex& folder) {
        if (!folder.isValid() || isFolder(folder))
            showFolder(folder);
    });
}

void CImportDialog::showFolder(const QModelIndex& folder)
{
    m_model->exploreIndex(folder, true);
    // Showing the same folder again, as after a refresh, keeps the selection.
    if (folder != currentRootIndex()) {
        m_form.list->itemSelectionModel()->clear();
        m_form.list->setRootIndex(m_listProxy->mapFromSource(folder));
    }
    // The visit has to be recorded before updateControls(), which asks the history whether Back is
    // possible.
    m_history.visit(folder);
    m_form.lookIn->setCurrentModelIndex(m_treeProxy->mapFromSource(currentRootIndex()));
    updateControls();
}

void CImportDialog::onInitialPathIndex(const QModelIndex& index)
{
    // Cleared first, because setRootIndex() records the start folder as a visit.
    m_history.clear();
    setRootIndex(index);
}

void CImportDialog::onBack()
{
    m_history.goBack(*m_model, [this](std::optional<QModelIndex> folder) {
        // An empty optional means there is no folder to go to, and the present one stays. An
        // optional holding an invalid index is different: it leads to the top level.
        setRootIndex(folder.value_or(currentRootIndex()));
    });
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
        // setText() emits textChanged but not textEdited, so filling the field does not clear the
        // selection that filled it.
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
        // The first selected item decides. If it is a folder, it is opened and the rest of the
        // selection is ignored.
        setRootIndex(selected.first());
    } else {
        // The first item is not a folder, so at least one item remains: "a.mp4", the folder "Trip"
        // and "b.mp4" leave the two files.
        selected.removeIf(isFolder);
        acceptFiles(selected);
    }
}

void CImportDialog::acceptFiles(const QModelIndexList& files)
{
    // Paths may remain from an earlier attempt that did not close the dialog.
    m_selectedPaths.clear();
    acceptInOrder({files.begin(), files.end()});
}

// Handles one file for each call and goes on from the callback. For a and b it runs with [a, b],
// then [b], then an empty list, which accepts the dialog. Persistent indexes follow their rows if
// the model changes between the steps.
void CImportDialog::acceptInOrder(QList<QPersistentModelIndex> files)
{
    if (files.isEmpty())
        return accept();
    // The file must leave the list before the lambda copies it, or the same file would come round
    // again.
    const QPersistentModelIndex file = files.takeFirst();
    resolveShortcut(file, [this, files](const QModelIndex& target) {
        if (addSelectedItem(target))
            acceptInOrder(files);
        else // The caller reads the paths whatever the dialog's result.
            m_selectedPaths.clear();
    });
}

bool CImportDialog::addSelectedItem(const QModelIndex& target)
{
    const QString name = m_model->itemName(target);
    const QString path = target.data(CFileFolderItem::PathRole).toString();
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
    // A path of exactly kMaxPathLength passes.
    if (path.size() <= corbane::kMaxPathLength)
        return true;
    informAbout(path, kTooLong());
    return false;
}

bool CImportDialog::handleNotFoundName(const QString& name)
{
    // The exchange sets the flag and returns its old value, so only the first call shows the
    // message.
    if (!std::exchange(m_notFoundShown, true))
        informAbout(name, kNotFound());
    return false;
}

void CImportDialog::handleTypedName(const QString& text)
{
    corbane::resolveTypedText(
        *m_model, text, currentRootIndex(),
        [this, text](const corbane::TypedText& typed) { handleTypedName(text, typed); });
}

void CImportDialog::handleTypedName(const QString& text, const corbane::TypedText& typed)
{
    using corbane::TypedText;
    switch (typed.kind) {
    case TypedText::Nothing:
        break;
    case TypedText::Up:
    case TypedText::Folder:
        // From the top level, Up gives an invalid index again and so stays there.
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
        // Set before the folder changes: that clears the selection, and onSelectionChanged() would
        // otherwise empty the field that holds the pattern.
        m_nameTyped = true;
        setRootIndex(typed.index);
        // Replaces the expression of the chosen file type until a type is activated again.
        m_listProxy->setFilterRegularExpression(corbane::wildcardFilter(typed.name));
        break;
    case TypedText::NoSuchPath:
        informAbout(text, kNoSuchPath());
        break;
    }
}

} // namespace flickwell
