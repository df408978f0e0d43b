#include "harvane/dialogs/about/aboutdialog.h"

#include "harvane/base/texts.h"
#include "harvane/dialogs/about/systeminfodialog.h"
#include "harvane/mainwindow/captionbutton.h"
#include "platform/registry.h"

#include <QLabel>
#include <QPushButton>

namespace harvane {

QellAboutDialog::QellAboutDialog(QWidget* parent)
    : QellDialogBase(parent)
{
    ui.setupUi(contentFrame);
    uiButtons.setupUi(bottomFrame);
    ui.copyrightLabel->setText(ui.copyrightLabel->text() + u"<br/><br/>"_qs + textMp3Notice());

    connect(uiButtons.buttonAccept, &QPushButton::clicked, this, &QDialog::accept);
    connect(uiButtons.buttonSystemInfo, &QPushButton::clicked, this,
            &QellAboutDialog::buttonSystemInfoClicked);
    connect(buttonClose, &QPushButton::clicked, this, &QDialog::reject);

    const QString build = platform::Registry::machine()
                              .string(u"SOFTWARE\\"_qs + manufacturer, u"HarvaneBuildNumber"_qs)
                              .value_or(QString());
    ui.versionLabel->setText(ui.versionLabel->text().arg(build));
    ui.appLabel->setText(ui.appLabel->text().arg(manufacturer));
    uiButtons.smallCopyrightLabel->setText(uiButtons.smallCopyrightLabel->text().arg(manufacturer));

    systemInfoDialog = new QellSystemInfoDialog(this);

    setToolTipAndName(uiButtons.buttonSystemInfo,
                      tr("[Show System Information dialog.]", "This is a tooltip."));
    setToolTipAndName(uiButtons.buttonAccept, tr("[Close this dialog.]", "This is a tooltip."));
    setToolTipAndName(buttonClose, tr("[Close this dialog.]", "This is a tooltip."));
}

QellAboutDialog::~QellAboutDialog()
{
    delete systemInfoDialog;
}

void QellAboutDialog::buttonSystemInfoClicked()
{
    if (systemInfoDialog)
        systemInfoDialog->exec();
}

} // namespace harvane
