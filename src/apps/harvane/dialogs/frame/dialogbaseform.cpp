/*
 * Builds the widgets of the dialog frame: a caption bar, an empty content area and an empty button
 * area, stacked without spacing. The parts get object names and theme roles here, and their texts
 * at the end, in retranslateUi. The caption is built by its own step, which needs the top frame to
 * exist. Other forms later fill the two empty areas.
 */
#include "harvane/dialogs/frame/dialogbaseform.h"

#include "harvane/mainwindow/captionbutton.h"
#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

constexpr int kInitialWidth = 214;
constexpr int kInitialHeight = 61;
constexpr int kCaptionHeight = 26;

// The fixed height makes each of these spacers ask for a caption at least 26 pixels high. The
// layout that receives the spacer owns it.
QSpacerItem* captionSpacer(int width, QSizePolicy::Policy horizontal)
{
    return new QSpacerItem(width, kCaptionHeight, horizontal, QSizePolicy::Minimum);
}

} // namespace

void QellDialogBaseClass::setupUi(QDialog* dialog)
{
    // A name that the dialog already has is kept, so a derived dialog can be named before its
    // setup.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(u"QellDialogBaseClass"_qs);
    dialog->resize(kInitialWidth, kInitialHeight);
    dialog->setProperty(qell::kThemeRole, u"dialogBase"_qs);

    auto* layout = new QVBoxLayout(dialog);
    layout->setSpacing(0);
    // One pixel is left free on each side, where the dialog's own background or border shows
    // around the three parts.
    layout->setContentsMargins(1, 1, 1, 1);

    topFrame = new QFrame(dialog);
    topFrame->setObjectName(u"topFrame"_qs);
    topFrame->setFrameShape(QFrame::StyledPanel);
    topFrame->setFrameShadow(QFrame::Raised);
    topFrame->setProperty(qell::kThemeRole, u"dialogBase.topFrame"_qs);
    setupCaption();
    layout->addWidget(topFrame);

    // No layout is set here; the form applied to this widget brings its own.
    contentFrame = new QWidget(dialog);
    contentFrame->setObjectName(u"contentFrame"_qs);
    contentFrame->setProperty(qell::kThemeRole, u"dialogBase.contentWidget"_qs);
    layout->addWidget(contentFrame);

    bottomFrame = new QFrame(dialog);
    bottomFrame->setObjectName(u"bottomFrame"_qs);
    bottomFrame->setFrameShape(QFrame::StyledPanel);
    bottomFrame->setFrameShadow(QFrame::Raised);
    bottomFrame->setLineWidth(1);
    bottomFrame->setProperty(qell::kThemeRole, u"dialogBase.bottomFrame"_qs);
    layout->addWidget(bottomFrame);

    // The texts come last because retranslateUi uses the labels and the close button without
    // checking them for null.
    retranslateUi(dialog);
}

void QellDialogBaseClass::setupCaption()
{
    auto* row = new QHBoxLayout(topFrame);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(captionSpacer(11, QSizePolicy::Fixed));

    appIcon = new QLabel(topFrame);
    appIcon->setObjectName(u"appIcon"_qs);
    appIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    appIcon->setMinimumSize(0, 23);
    appIcon->setProperty(qell::kThemeRole, u"captionBar.appIcon"_qs);
    row->addWidget(appIcon);
    row->addItem(captionSpacer(8, QSizePolicy::Fixed));

    appLabel = new QLabel(topFrame);
    appLabel->setObjectName(u"appLabel"_qs);
    // The title may grow beyond its hint and takes up spare width, which pushes the close button
    // to the right end.
    appLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    appLabel->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    appLabel->setProperty(qell::kThemeRole, QString());
    row->addWidget(appLabel);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));

    auto* closeColumn = new QVBoxLayout;
    closeColumn->setSpacing(0);
    buttonClose = new CaptionButton(topFrame);
    buttonClose->setObjectName(u"buttonClose"_qs);
    buttonClose->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // These limits leave the button's size to its hint and the layout.
    buttonClose->setMinimumSize(0, 0);
    buttonClose->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    buttonClose->setProperty(qell::kThemeRole, u"captionBar.closeButton2"_qs);
    closeColumn->addWidget(buttonClose);
    // The spacer keeps the column at least 45 wide and sits under the button, holding it towards
    // the top. Its height of 10 is a maximum, so it gives way when the bar is low.
    closeColumn->addItem(new QSpacerItem(45, 10, QSizePolicy::Minimum, QSizePolicy::Maximum));
    row->addLayout(closeColumn);
    row->addItem(captionSpacer(11, QSizePolicy::Fixed));
}

void QellDialogBaseClass::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(
        QCoreApplication::translate("QellDialogBaseClass", "QellDialogBase", "Do not translate"));
    appIcon->setText(
        QCoreApplication::translate("QellDialogBaseClass", "Icon", "Do not translate"));
    // The %1 stays in the label until QellDialogBase fills it in. Calling retranslateUi again
    // would bring the raw text back, so a title has to be set after it.
    appLabel->setText(QCoreApplication::translate("QellDialogBaseClass", "[%1 Harvane]"));
    buttonClose->setText(QString());
}

} // namespace harvane::Ui
