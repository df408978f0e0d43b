#pragma once

#include "platform/export.h"

#include <QDialog>
#include <QMap>

class CDetailView;
class IBrowserControl;
class QCheckBox;

/// Lets the user choose the columns of the detail view that is its parent. At least one of the
/// columns on offer stays chosen.
class KAVREL_EXPORT CCustomizeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCustomizeDialog(QWidget* parent);

    /// The topic opens in the suite's own help, whichever browser is given.
    void setHelp(IBrowserControl* browser, int helpId);

protected slots:
    void onHelpButtonClicked();
    void onOkButtonClicked();
    void onCheckStateChanged();

private:
    CDetailView* view() const;
    QWidget* createColumnList();
    QWidget* createButtonStrip();
    void makeRoomForNewColumns(CDetailView& view) const;

    QMap<int, QCheckBox*> m_checkBoxes; ///< By column.
    int m_iHelpId = 0;
};
