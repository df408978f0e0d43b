#pragma once

#include "corbane/filedialogs/tree/itemdetaildelegate.h"
#include "corbane/views/detailview.h"

#include <QPointer>

namespace flickwell {

/// The import dialog's table. At the top level and in an empty folder it leaves Left and Right to
/// the dialog.
class ImportDetailView : public CDetailView
{
    Q_OBJECT

public:
    /// The editor of the rename in progress; null while none is open.
    QWidget* openEditor() const { return mp_openEditor; }
    void setOpenEditor(QWidget* editor) { mp_openEditor = editor; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> mp_openEditor;
};

/// Renames in the table, and tells the table which editor is open. It belongs to the table.
class ImportDetailDelegate : public CItemDetailDelegate
{
    Q_OBJECT

public:
    explicit ImportDetailDelegate(ImportDetailView* view);

    /// None unless the delegate belongs to a table.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

public slots:
    void onSetEditorToNull();

private:
    ImportDetailView* view() const;
};

} // namespace flickwell
