#include "harvane/dialogs/statistics/statisticspermissiondialog.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/texts.h"
#include "harvane/base/util.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/mainwindow/captionbutton.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace harvane {

QellStatisticsPermissionDialog::QellStatisticsPermissionDialog()
    : QellDialogBase(nullptr)
{
    Ui::QellStatisticsPermissionDialogClass::setupUi(contentFrame);
    Ui::QellStatisticsPermissionDialogButtonClass::setupUi(bottomFrame);
    setWindowModality(Qt::ApplicationModal);

    connect(buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonSend, &QPushButton::clicked, this,
            &QellStatisticsPermissionDialog::buttonSendClicked);
    connect(buttonDontSend, &QPushButton::clicked, this,
            &QellStatisticsPermissionDialog::buttonDontSendClicked);
    connect(buttonDetails, &QPushButton::clicked, this,
            &QellStatisticsPermissionDialog::buttonDetailsClicked);
    buttonSend->setDefault(true);

    setTexts();

    connect(sendRadio, &QRadioButton::toggled, this,
            &QellStatisticsPermissionDialog::sendActivated);
    connect(dontSendRadio, &QRadioButton::toggled, this,
            &QellStatisticsPermissionDialog::dontSendActivated);
    buttonClose->setEnabled(false);
    buttonClose->hide();
    sendRadio->setChecked(true);

    raise();
    activateWindow();
}

QellStatisticsPermissionDialog::~QellStatisticsPermissionDialog() = default;

void QellStatisticsPermissionDialog::setTexts()
{
    const QString sendTip = tr("Send data to Kavrel.", "This is a tooltip.");
    buttonSend->setToolTip(sendTip);
    buttonSend->setText(sendTip);
    buttonSend->setAccessibleName(sendTip);

    const QString dontSendTip = tr("Don't send data to Kavrel.", "This is a tooltip.");
    buttonDontSend->setToolTip(dontSendTip);
    buttonDontSend->setText(dontSendTip);
    buttonDontSend->setAccessibleName(dontSendTip);
    buttonDontSend->hide();

    setToolTipAndName(buttonDetails, tr("Show more information.", "This is a tooltip."));

    upperInfoLabel->setText(textStatisticsIntro());
    buttonDetails->setText(textDetailsButton());
    middleInfoLabel->setText(textStatisticsBenefit());
    lowerInfoLabel->setText(textStatisticsThanks() + u"<br>"_qs + textStatisticsDisableHint());
    dontSendRadio->setText(textDoNotParticipate());
    sendRadio->setText(textParticipate());

    buttonSend->setEnabled(false);
    buttonSend->setToolTip(QCoreApplication::translate("QellMessageBoxButtonClass", "[OK]"));
}

void QellStatisticsPermissionDialog::storeSelection(const QString& selection)
{
    platform::Registry::user().setString(QLatin1String(kStatisticsKey),
                                         QLatin1String(kPermanentSelection), selection);
}

void QellStatisticsPermissionDialog::buttonSendClicked()
{
    bool participate = false;
    if (sendRadio->isChecked()) {
        storeSelection(u"Yes"_qs);
        participate = true;
    } else if (dontSendRadio->isChecked()) {
        storeSelection(u"No"_qs);
    }

    // The statistics are sent only where this key reads 1, so it takes the settings' numbers.
    if (QellSettings* settings = QellUtil::settings()) {
        settings->setValue(QLatin1String(kPormica), QLatin1String(kEnablePormica),
                           sendRadio->isChecked() ? u"1"_qs : u"0"_qs);
        settings->saveSettings();
    }

    if (participate)
        accept();
    else
        reject();
}

void QellStatisticsPermissionDialog::buttonDontSendClicked()
{
    storeSelection(u"No"_qs);
    reject();
}

void QellStatisticsPermissionDialog::buttonDetailsClicked()
{
    QellMessageBox details(nullptr);
    details.setWindowModality(Qt::ApplicationModal);
    details.setText(textStatisticsDetails());
    details.setAcceptToolTip(QCoreApplication::translate("QellMessageBoxButtonClass", "[OK]"));
    details.exec();
}

void QellStatisticsPermissionDialog::sendActivated(bool)
{
    buttonSend->setEnabled(true);
}

void QellStatisticsPermissionDialog::dontSendActivated(bool)
{
    buttonSend->setEnabled(true);
}

void QellStatisticsPermissionDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace harvane
