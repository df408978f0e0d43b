/*
 * Runs the busy dialog: a repeating timer, started in the constructor, redraws the action text
 * with a changing number of dots until the destructor stops it. Cancel and the close button share
 * one slot.
 */
#include "harvane/dialogs/busy/busybar.h"

#include "harvane/base/texts.h"
#include "harvane/mainwindow/captionbutton.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace harvane {

namespace {

// Milliseconds per step; the four steps make a cycle of 1.6 seconds.
constexpr int kAnimationInterval = 400;
constexpr char kEllipsis[] = "...";

/// The action text of one animation step: no dots, one, two, then the three of the text.
QString dottedText(const QString& text, int phase)
{
    static const QString dots[] = {QString(), u"."_qs, u".."_qs};
    if (phase >= 3)
        return text;
    // A text without "..." comes back unchanged and so does not appear to move.
    return QString(text).replace(QLatin1String(kEllipsis), dots[phase]);
}

} // namespace

QellBusyBar::QellBusyBar(QWidget* parent)
    : QellDialogBase(parent)
{
    Ui::QellBusyBarUI::setupUi(contentFrame);
    Ui::QellBusyBarButtonsUI::setupUi(bottomFrame);

    cancelButton->setToolTip(textCancel);
    bottomFrame->setVisible(true);
    // Hidden after setup because the label still holds its placeholder text.
    infoLabel->hide();

    animationTimer = new QTimer(this);
    connect(animationTimer, &QTimer::timeout, this, &QellBusyBar::doAnimation);
    connect(cancelButton, &QPushButton::clicked, this, &QellBusyBar::doCancelClicked);
    connect(buttonClose, &QPushButton::clicked, this, &QellBusyBar::doCancelClicked);
    animationTimer->start(kAnimationInterval);
}

QellBusyBar::~QellBusyBar()
{
    animationTimer->stop();
    delete animationTimer;
}

void QellBusyBar::setActionText(const QString& text)
{
    actionText = text;
    actionLabel->setText(dottedText(text, 0));
}

void QellBusyBar::setInfoText(const QString& text)
{
    infoLabel->setText(text);
    infoLabel->show();
}

void QellBusyBar::doAnimation()
{
    // Starting from -1, the steps run 0, 1, 2, 3; the reset below then makes the next one 0 again.
    ++animationStep;
    const int phase = animationStep % 4;
    actionLabel->setText(dottedText(actionText, phase));
    if (phase == 3)
        animationStep = -1;
}

void QellBusyBar::doCancelClicked()
{
    // Emitted before accept, so directly connected receivers run while the dialog is still open.
    emit Sig_CancelClicked();
    accept();
}

} // namespace harvane
