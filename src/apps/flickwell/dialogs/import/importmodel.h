#pragma once

#include "corbane/filedialogs/tree/filefoldermodel.h"

namespace flickwell {

/// The PC's files with the import dialog's own texts.
class ImportModel : public CFileFolderModel
{
    Q_OBJECT

public:
    explicit ImportModel(QObject* parent);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    /// For the invalid index it rebuilds the top level.
    void refresh(const QModelIndex& index, bool extractIcons, IndexDone done) override;

protected:
    QString newFolderName(int number) const override;
    QString editedName(const QString& text) const override { return text; }
};

} // namespace flickwell
