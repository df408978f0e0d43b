#pragma once

#include "harvane/dialogs/about/aboutdialogforms.h"
#include "harvane/dialogs/frame/dialogbase.h"

namespace harvane {

class QellSystemInfoDialog;

/// The launcher's about box: the product's name with the manufacturer's, its build number, the
/// legal notices, and a button that shows the system information, which is built with the box
/// and collected once.
class QellAboutDialog : public QellDialogBase
{
    Q_OBJECT

public:
    explicit QellAboutDialog(QWidget* parent);
    ~QellAboutDialog() override;

    Ui::QellAboutDialogClass ui;
    Ui::QellAboutDialogButtonClass uiButtons;
    QellSystemInfoDialog* systemInfoDialog = nullptr;

private slots:
    void buttonSystemInfoClicked();
};

} // namespace harvane
