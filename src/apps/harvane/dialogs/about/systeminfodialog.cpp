#include "harvane/dialogs/about/systeminfodialog.h"

#include "harvane/dialogs/about/systeminfodialogthread.h"
#include "harvane/mainwindow/captionbutton.h"
#include "harvane/widgets/customqtextedit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace harvane {

namespace {

constexpr unsigned long kWaitStep = 100;

} // namespace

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
    thread->start(QThread::InheritPriority);

    const QString tip = tr("[Close this dialog.]", "This is a tooltip.");
    buttonAccept->setToolTip(tip);
    setToolTipAndName(buttonClose, tip);
}

QellSystemInfoDialog::~QellSystemInfoDialog()
{
    while (enumerating)
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(kWaitStep));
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

void QellSystemInfoDialog::enumerationFinished(QellSystemInfoDialogThread* pThread)
{
    if (pThread) {
        while (!pThread->wait(kWaitStep))
            QCoreApplication::processEvents();
        delete pThread;
    }
    enumerating = false;
    update();
}

} // namespace harvane
