#include "harvane/dialogs/about/systeminfodialog.h"

#include "harvane/dialogs/about/systeminfodialogthread.h"
#include "harvane/mainwindow/captionbutton.h"
#include "harvane/widgets/customqtextedit.h"

#include <QLabel>
#include <QPushButton>

namespace harvane {

QellSystemInfoDialog::QellSystemInfoDialog(QWidget* parent)
    : QellDialogBase(parent)
{
    Ui::QellSystemInfoDialogClass::setupUi(contentFrame);
    Ui::QellSystemInfoDialogButtonClass::setupUi(bottomFrame);
    connect(buttonAccept, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* thread = new QellSystemInfoDialogThread(this, manufacturer);
    connect(thread, &QellSystemInfoDialogThread::headerValues, this,
            &QellSystemInfoDialog::setHeader);
    connect(thread, &QellSystemInfoDialogThread::finishedEnumeration, this,
            &QellSystemInfoDialog::enumerationFinished);
    connect(thread, &QellSystemInfoDialogThread::setTheInfoText, this,
            &QellSystemInfoDialog::setSysinfoText);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);

    const QString tip = tr("[Close this dialog.]", "This is a tooltip.");
    buttonAccept->setToolTip(tip);
    setToolTipAndName(buttonClose, tip);
}

/// A thread still collecting is the dialog's child: it ends before the dialog goes, and what it
/// has queued for the dialog is dropped with it.
QellSystemInfoDialog::~QellSystemInfoDialog()
{
    for (auto* thread : findChildren<QellSystemInfoDialogThread*>())
        thread->wait();
}

void QellSystemInfoDialog::setHeader(const QString& build, const QString& language)
{
    QLabel* header = Ui::QellSystemInfoDialogClass::appLabel;
    header->setText(header->text().arg(manufacturer, build, language));
}

void QellSystemInfoDialog::setSysinfoText(const QString& txt)
{
    systemInfoTextEdit->setPlainText(txt);
    systemInfoTextEdit->setAccessibleName(txt);
}

void QellSystemInfoDialog::enumerationFinished()
{
    enumerating = false;
    update();
}

} // namespace harvane
