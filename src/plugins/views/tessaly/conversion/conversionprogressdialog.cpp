/*
 * Shows one conversion's progress and ends with its result. SetOperation binds the operation and
 * connects its signals, and the first showEvent queues it, so the binding has to come before the
 * dialog is shown. Progress and Error merely update the bar and the stored code; Finished, which
 * the operation emits from its destructor, closes the dialog. Cancel and Escape both go through
 * reject(), which cancels the work by its id.
 */
#include "tessaly/conversion/conversionprogressdialog.h"

#include "corbane/async/asyncmanager.h"
#include "corbane/frame/commondialogframe.h"
#include "tessaly/conversion/conversionoperation.h"
#include "tessaly/model/utils/context.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTitleWidth = 500;

} // namespace

CMEE_ConversionProgressDialog::CMEE_ConversionProgressDialog(QWidget* parent)
    : QDialog(parent)
{
    // The window has no system frame; mp_frame supplies the title bar, and its closing is disabled
    // so that Cancel and Escape remain the ways out.
    setWindowFlags((Qt::Dialog | Qt::FramelessWindowHint) & ~Qt::WindowMaximizeButtonHint);
    mp_frame = new CCommonDialogFrame(this);
    mp_frame->frameWidget(this);
    mp_frame->showStandardButtons(Qt::WindowSystemMenuHint);
    mp_frame->enableClosing(false);
    mp_frame->keepTitleWhole();
    // Creates the widgets that the rest of the constructor fills, so it has to run before the
    // texts and the range are set.
    buildForm();
    setWindowModality(Qt::WindowModal);

    setWindowTitle(QCoreApplication::translate("Header text", "%1 - Message Editor",
                                               "Header text: %1 is application name")
                       .arg(QCoreApplication::translate("Common string", "Kavrel Palisade",
                                                        "The name of the application.")));
    const QString cancel =
        QCoreApplication::translate("Button text", "Cancel", "Button text: Cancel");
    mp_buttonCancel->setText(cancel);
    mp_buttonCancel->setToolTip(cancel);
    mp_progress->setRange(0, 100);
    mp_progress->setValue(0);
    connect(mp_buttonCancel, &QPushButton::clicked, this,
            &CMEE_ConversionProgressDialog::ActivateAction_Cancel);
}

CMEE_ConversionProgressDialog::~CMEE_ConversionProgressDialog() = default;

void CMEE_ConversionProgressDialog::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CMEE_ConversionProgressDialog"));
    resize(269, 97);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("vboxLayout"));
    column->setSpacing(9);
    column->setContentsMargins(9, 9, 9, 9);

    mp_labelTitle = new QLabel(this);
    mp_labelTitle->setObjectName(QStringLiteral("mp_labelTitle"));
    mp_labelTitle->setTextFormat(Qt::PlainText);
    mp_progress = new QProgressBar(this);
    mp_progress->setObjectName(QStringLiteral("mp_progress"));
    mp_progress->setOrientation(Qt::Horizontal);
    column->addWidget(mp_labelTitle);
    column->addWidget(mp_progress);
    column->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The expanding spacers on both sides keep the button centred.
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    mp_buttonCancel = new QPushButton(this);
    mp_buttonCancel->setObjectName(QStringLiteral("mp_buttonCancel"));
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(mp_buttonCancel);
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(row);
}

void CMEE_ConversionProgressDialog::SetOperation(CAsyncManager* manager, CContext* context,
                                                 CAsyncOperation* operation, const QString& title)
{
    if (!manager || !operation)
        return;
    mp_manager = manager;
    mp_context = context;
    mp_operation = operation;
    // A title wider than 500 pixels is cut and ends in an ellipsis, which keeps a long file name
    // from stretching the dialog.
    mp_labelTitle->setText(fontMetrics().elidedText(title, Qt::ElideRight, kTitleWidth));

    // The signals belong to this type. For an operation of another type nothing is connected, and
    // no Finished arrives to close the dialog.
    if (auto* conversion = qobject_cast<AMEE_ConversionOperation*>(operation)) {
        connect(conversion, &AMEE_ConversionOperation::Progress, this,
                &CMEE_ConversionProgressDialog::Progress);
        connect(conversion, &AMEE_ConversionOperation::Finished, this,
                &CMEE_ConversionProgressDialog::Finished);
        connect(conversion, &AMEE_ConversionOperation::Error, this,
                &CMEE_ConversionProgressDialog::Error);
        connect(conversion, &AMEE_ConversionOperation::RemoveFile, this,
                &CMEE_ConversionProgressDialog::RemoveFile);
    }
}

void CMEE_ConversionProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be hidden and shown again; without m_started the same operation would be queued
    // twice.
    if (m_started || !mp_manager || !mp_operation)
        return;
    m_started = true;
    // The id is what reject() and closeEvent() use from here on; 0 stands for an operation that
    // has not been queued.
    m_operationId = mp_manager->addOperation(mp_operation);
    mp_manager->scheduleThreads();
}

void CMEE_ConversionProgressDialog::closeEvent(QCloseEvent* event)
{
    // The operation is looked up by its id, not through mp_operation, because that pointer is no
    // longer valid once the operation has been deleted.
    CAsyncOperation* running = mp_manager ? mp_manager->getOperation(m_operationId) : nullptr;
    if (running && running->isRunning())
        event->ignore();
    else
        event->accept();
}

void CMEE_ConversionProgressDialog::Progress(int a_iProgress)
{
    mp_progress->setValue(a_iProgress);
}

void CMEE_ConversionProgressDialog::Finished(bool a_bResult)
{
    // Must be set before reject(): the operation is being destroyed while this slot runs, and
    // reject() would otherwise ask the manager to cancel it.
    m_finished = true;
    if (a_bResult)
        accept();
    else
        reject();
}

void CMEE_ConversionProgressDialog::Error(int a_error)
{
    // An error does not close the dialog; Finished does that later. A second code replaces the
    // first.
    m_errorCode = a_error;
}

void CMEE_ConversionProgressDialog::RemoveFile(QString ar_strPath)
{
    if (mp_context)
        mp_context->RemoveTempFile(ar_strPath);
}

void CMEE_ConversionProgressDialog::ActivateAction_Cancel()
{
    reject();
}

void CMEE_ConversionProgressDialog::reject()
{
    // Escape ends the dialog as Cancel does; the work is not left running.
    if (!m_finished && m_operationId > 0)
        mp_manager->cancel(m_operationId);
    QDialog::reject();
}
