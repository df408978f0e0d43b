#include "harvane/dialogs/webupdate/webupdatedialog.h"

#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/webupdate/webupdateitem.h"
#include "harvane/dialogs/webupdate/webupdatelist.h"
#include "harvane/mainwindow/captionbutton.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace harvane {

namespace {

constexpr char kBulletSeparator[] = "\n- ";
constexpr int kCloseDelay = 1000;

} // namespace

QellWebUpdateDialog::QellWebUpdateDialog(QWidget* parent)
    : QellDialogBase(parent)
{
    ui.setupUi(contentFrame);
    uiButtons.setupUi(bottomFrame);

    connect(uiButtons.buttonUpdate, &QPushButton::clicked, this,
            &QellWebUpdateDialog::buttonUpdateClicked);
    connect(uiButtons.buttonCancel, &QPushButton::clicked, this,
            &QellWebUpdateDialog::buttonCancelClicked);
    connect(buttonClose, &QPushButton::clicked, this, &QellWebUpdateDialog::buttonCancelClicked);

    ui.label->setText(tr("[The following updates are available for download:]"));
    ui.progressBar->setValue(0);
    ui.progressBar->hide();

    uiButtons.buttonUpdate->setToolTip(
        tr("[Download and install the selected updates.]", "This is a tooltip."));
    const QString closeTip = tr("[Close the dialog without updating.]", "This is a tooltip.");
    uiButtons.buttonCancel->setToolTip(closeTip);
    buttonClose->setToolTip(closeTip);
    uiButtons.buttonUpdate->setEnabled(false);
}

QellWebUpdateDialog::~QellWebUpdateDialog()
{
    closeConfirmation();
}

void QellWebUpdateDialog::addItem(const QString& title, const QString& details, const QString& link,
                                  const QString& iconPath, double sizeMB)
{
    QStringList bullets = details.split(QLatin1String(kBulletSeparator));
    const QString description = bullets.takeFirst();
    const QString size = QString::number(sizeMB, 'g', 6) + u" MB"_qs;
    ui.itemsList->addItem(title, size, description, bullets, link, iconPath);
    detailsTexts.append(details);
    uiButtons.buttonUpdate->setEnabled(true);
}

QList<int> QellWebUpdateDialog::selectedIndexes() const
{
    return ui.itemsList->selectedIndexes();
}

int QellWebUpdateDialog::exec()
{
    QellWebUpdateList* list = ui.itemsList;
    if (list->selectedIndexes().isEmpty() && !list->items.isEmpty()) {
        QellWebUpdateItem* first = list->items.first();
        first->labelRadio->setChecked(true);
        first->checkedState = true;
    }
    return QDialog::exec();
}

void QellWebUpdateDialog::buttonUpdateClicked()
{
    ui.progressBar->setRange(0, 1);
    ui.progressBar->setValue(0);
    const QList<int> positions = selectedIndexes();
    if (positions.isEmpty())
        return;
    pendingInstalls = int(positions.size());
    ui.progressBar->show();
    ui.itemsList->setItemsSelectable(false);
    uiButtons.buttonUpdate->setEnabled(false);
    emit updateClicked();
}

void QellWebUpdateDialog::increaseMaxByteCount(quint32 dwByteCountToIncrease)
{
    totalBytes += dwByteCountToIncrease;
    ui.progressBar->setMaximum(int(totalBytes));
}

void QellWebUpdateDialog::increaseCurrentProgress(quint32 dwByteCountToIncrease)
{
    if (uiButtons.buttonUpdate->isEnabled())
        return;
    receivedBytes += dwByteCountToIncrease;
    ui.progressBar->setValue(int(receivedBytes));
    if (receivedBytes >= totalBytes) {
        const QString closeTip = tr("Close the dialog", "This is a tooltip");
        uiButtons.buttonCancel->setToolTip(closeTip);
        buttonClose->setToolTip(closeTip);
        closeConfirmation();
    }
}

bool QellWebUpdateDialog::isDownloadRunning() const
{
    return ui.progressBar->isVisible() && ui.progressBar->value() < ui.progressBar->maximum();
}

bool QellWebUpdateDialog::confirmCancel()
{
    confirmBox = new QellMessageBox(this);
    confirmBox->setButtons(QellMessageBox::ButtonOK | QellMessageBox::ButtonCancel);
    confirmBox->setText(tr("[Do you really want to cancel?]"));
    const bool confirmed = confirmBox->exec() == QDialog::Accepted;
    delete confirmBox;
    return confirmed;
}

void QellWebUpdateDialog::closeConfirmation()
{
    if (!confirmBox)
        return;
    confirmBox->done(0);
    delete confirmBox;
}

void QellWebUpdateDialog::buttonCancelClicked()
{
    pendingInstalls = 0;
    if (isDownloadRunning() && confirmCancel()) {
        totalBytes = 1;
        receivedBytes = 0;
        ui.progressBar->setValue(0);
        ui.itemsList->setItemsSelectable(true);
        uiButtons.buttonUpdate->setEnabled(true);
        emit cancelClicked();
        buttonClose->setEnabled(true);
    }
    reject();
}

void QellWebUpdateDialog::reject()
{
    rejectRequested = true;
    pendingInstalls = 0;
    const int value = ui.progressBar->value();
    if (value > 0 && value < ui.progressBar->maximum())
        return;
    ui.itemsList->clear();
    QDialog::reject();
}

void QellWebUpdateDialog::installDone()
{
    if (--pendingInstalls > 0 || rejectRequested)
        return;
    pendingInstalls = 0;
    QTimer::singleShot(kCloseDelay, this, &QellWebUpdateDialog::buttonCancelClicked);
}

void QellWebUpdateDialog::itemClicked(const QModelIndex& index)
{
    if (QAbstractItemModel* model = const_cast<QAbstractItemModel*>(index.model())) {
        const bool checked = model->data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    uiButtons.buttonUpdate->setEnabled(!selectedIndexes().isEmpty());
}

void QellWebUpdateDialog::linkPressed(const QModelIndex& index)
{
    QellMessageBox box(this);
    box.setButtons(QellMessageBox::ButtonOK);
    box.setText(detailsTexts.value(index.row()).toHtmlEscaped());
    box.exec();
}

} // namespace harvane
