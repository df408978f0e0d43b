/*
 * Replaces the base model's file size texts, column titles, top level and new folder names, and
 * hands the remaining cases back to it.
 */
#include "flickwell/dialogs/import/importmodel.h"

#include <QCoreApplication>

namespace flickwell {

ImportModel::ImportModel(QObject* parent)
    : CFileFolderModel(parent, false)
{}

QVariant ImportModel::data(const QModelIndex& index, int role) const
{
    const bool isText = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    // Only files get their size text here: 4096 bytes read "4 KB". Folders, other columns and
    // other roles are left to the base class.
    if (isText && index.column() == CFileFolderItem::SizeColumn
        && itemOf(index)->hasAny(CFileFolderItem::FileFlag))
        return u"%1 KB"_qs.arg(itemOf(index)->size() / 1024);
    return CFileFolderModel::data(index, role);
}

QVariant ImportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return CFileFolderModel::headerData(section, orientation, role);
    // value() gives an empty string for a section past the last title, where operator[] would be
    // out of range.
    return QStringList{QObject::tr("Name"), QObject::tr("Size"), QObject::tr("Type"),
                       QObject::tr("Date modified")}
        .value(section);
}

void ImportModel::refresh(const QModelIndex& index, bool extractIcons, IndexDone done)
{
    if (index.isValid())
        return CFileFolderModel::refresh(index, extractIcons, std::move(done));

    cancelThreads();
    clearChildren({});
    // The loop keeps the returned object alive because places is a data member of it, so the items
    // can be moved out one by one.
    for (CFileFolderItem::Pointer& place : corbane::explorePC({}, foldersOnly(), {}).places)
        appendItem({}, std::move(place));
    // Runs before refresh() returns, when the whole top level is in place. There is no test for an
    // empty callback, so the caller has to pass one.
    done({});
}

QString ImportModel::newFolderName(int number) const
{
    const QString name = QCoreApplication::translate("CommonFileDialog", "New Folder");
    // Number 1 gives "New Folder" and number 2 gives "New Folder (2)".
    return number == 1 ? name : u"%1 (%2)"_qs.arg(name).arg(number);
}

} // namespace flickwell
