#pragma once

#include "platform/export.h"

#include <QComboBox>

class CBranchlessTreeView;

/// A combo box whose drop-down is a tree, so that any index of a model can be its current entry.
class KAVREL_EXPORT CTreeComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CTreeComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

signals:
    /// The drop-down has closed on `index`, chosen or not. The owner answers with
    /// setCurrentModelIndex.
    void activatedIndex(const QModelIndex& index);

public slots:
    void setCurrentModelIndex(const QModelIndex& index);

private:
    void reservePopupHeight();

    CBranchlessTreeView* mp_view;
};
