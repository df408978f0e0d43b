#include "harvane/dialogs/pcphone/pcphonedialog.h"

#include "harvane/mainwindow/captionbutton.h"

#include <QLabel>
#include <QTimer>

namespace harvane {

namespace {

constexpr int kAnimationInterval = 100;
constexpr int kLastFrame = 10;
constexpr char kAnimationPhase[] = "animationPhase";

} // namespace

QellPCPhoneDialog::QellPCPhoneDialog(QWidget* parent)
    : QellDialogBase(parent)
{
    Ui::QellPCPhoneDialogUI::setupUi(contentFrame);
    buttonClose->hide();
    appLabel->setText(tr("...", "Do not translate"));

    animationTimer = new QTimer(this);
    connect(animationTimer, &QTimer::timeout, this, &QellPCPhoneDialog::doAnimation);
    animationTimer->start(kAnimationInterval);
}

QellPCPhoneDialog::~QellPCPhoneDialog()
{
    animationTimer->stop();
    delete animationTimer;
}

void QellPCPhoneDialog::setText(const QString& text)
{
    operationLabel->setText(text);
}

void QellPCPhoneDialog::doAnimation()
{
    animationLabel->setProperty(kAnimationPhase, QString::number(animationStep));
    repolish(animationLabel);
    if (++animationStep > kLastFrame)
        animationStep = 0;
}

} // namespace harvane
