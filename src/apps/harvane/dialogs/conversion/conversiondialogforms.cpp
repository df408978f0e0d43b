/*
 * Builds the conversion dialog's content and its button row. The content form stacks the copy or
 * convert choice, the music options, the video options and the "remember" box; one helper method
 * per group creates the widgets and stores them in members, and setupUi then adds the group's
 * frame to the layout. Both option frames are built whatever the media type and are not hidden
 * here, so showing the right one is left to the dialog. The texts come last, once all the widgets
 * exist.
 */
#include "harvane/dialogs/conversion/conversiondialogforms.h"

#include "harvane/dialogs/frame/rolebutton.h"
#include "styleapi/qell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

// Serves as the object name only. The translate calls spell the same text out, because Qt's
// lupdate tool collects contexts from string literals.
constexpr char kContext[] = "QellConversionDialogClass";

// A frame without a border, used as a container so that a whole group can be shown or hidden
// through one widget.
QFrame* plainFrame(QWidget* form, const QString& name)
{
    auto* frame = new QFrame(form);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

// Rich text labels also wrap, which suits the sentences above the options; the short captions
// beside the combo boxes pass false and stay on one line.
QLabel* dialogLabel(QWidget* parent, const QString& name, bool richText)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    if (richText) {
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
    }
    label->setProperty(qell::kThemeRole, u"conversionDialog.label"_qs);
    return label;
}

/// A radio button on a row of its own, pushed to the left by a spacer.
QRadioButton* radioRow(QWidget* parent, QBoxLayout* column, const QString& name)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // Radio buttons with the same parent exclude each other, so the parent decides the group, not
    // the row layout. Copy and convert share one frame and the three qualities another, which
    // keeps the two choices independent.
    auto* radio = new QRadioButton(parent);
    radio->setObjectName(name);
    radio->setProperty(qell::kThemeRole, u"genericControl"_qs);
    row->addWidget(radio);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The row has no parent until it is added here; from then on the column owns it and the spacer
    // in it.
    column->addLayout(row);
    return radio;
}

// Both combo boxes share one theme role; the variant is what tells them apart for styling.
QComboBox* optionBox(QWidget* parent, const QString& name, const QString& variant)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setProperty(qell::kThemeRole, u"genericControl"_qs);
    box->setProperty(qell::kSpecControl, variant);
    return box;
}

} // namespace

void QellConversionDialogClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QLatin1String(kContext));
    form->resize(415, 331);
    form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    form->setMinimumSize(415, 186);
    // The width is fixed, as minimum and maximum are both 415, while the height may grow from 186
    // without a practical limit as options are shown.
    form->setMaximumSize(415, QWIDGETSIZE_MAX);

    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(0);
    layout->setContentsMargins(11, 11, 11, 11);
    // The frame member is null until this call, so the helper has to run before addWidget; the
    // same holds for the music and video frames below.
    setupChoices(form);
    layout->addWidget(frame);
    layout->addItem(new QSpacerItem(347, 16, QSizePolicy::Minimum, QSizePolicy::Fixed));
    setupMusicOptions(form);
    layout->addWidget(musicOptionsFrame);
    setupVideoOptions(form);
    layout->addWidget(videoOptionsFrame);
    // This spacer takes up the spare height and so keeps the check box at the bottom. The one
    // above is fixed at 16 pixels and stays even while both option frames are hidden.
    layout->addItem(new QSpacerItem(347, 16, QSizePolicy::Minimum, QSizePolicy::Expanding));
    rememberCheckBox = new QCheckBox(form);
    rememberCheckBox->setObjectName(u"rememberCheckBox"_qs);
    rememberCheckBox->setProperty(qell::kThemeRole, u"genericControl"_qs);
    layout->addWidget(rememberCheckBox);

    retranslateUi(form);
}

void QellConversionDialogClass::setupChoices(QWidget* form)
{
    frame = plainFrame(form, u"frame"_qs);
    auto* column = new QVBoxLayout(frame);
    column->setSpacing(6);
    column->setContentsMargins(0, 0, 0, 0);
    // Gets no text in this form, because the question depends on the media type; setMediaType of
    // the dialog sets it.
    conversionLabel = dialogLabel(frame, u"conversionLabel"_qs, true);
    column->addWidget(conversionLabel);
    radioCopy = radioRow(frame, column, u"radioCopy"_qs);
    radioConvert = radioRow(frame, column, u"radioConvert"_qs);
}

// Creates the two combo boxes empty; the dialog fills them, since the bit rates depend on the
// chosen format.
void QellConversionDialogClass::setupMusicOptions(QWidget* form)
{
    musicOptionsFrame = plainFrame(form, u"musicOptionsFrame"_qs);
    auto* column = new QVBoxLayout(musicOptionsFrame);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    musicConversionLabel = dialogLabel(musicOptionsFrame, u"musicConversionLabel"_qs, true);
    column->addWidget(musicConversionLabel);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    formatLabel = dialogLabel(musicOptionsFrame, u"formatLabel"_qs, false);
    audioFormatBox = optionBox(musicOptionsFrame, u"audioFormatBox"_qs, u"format.combo"_qs);
    bitRateLabel = dialogLabel(musicOptionsFrame, u"bitRateLabel"_qs, false);
    audioQualityBox = optionBox(musicOptionsFrame, u"audioQualityBox"_qs, u"bit.rate.combo"_qs);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(audioFormatBox, 0, 1);
    // The Maximum policy lets this spacer shrink but not grow beyond 100 pixels, so it holds the
    // boxes back from the right edge and still yields when space is short. The second row has the
    // same spacer, so both boxes end at the same column.
    grid->addItem(new QSpacerItem(100, 20, QSizePolicy::Maximum, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(bitRateLabel, 1, 0);
    grid->addWidget(audioQualityBox, 1, 1);
    grid->addItem(new QSpacerItem(100, 20, QSizePolicy::Maximum, QSizePolicy::Minimum), 1, 2);
    column->addLayout(grid);
}

// Creates the buttons without ids; the dialog's constructor assigns 0, 1 and 2 for high, medium
// and low when it puts them into its button group.
void QellConversionDialogClass::setupVideoOptions(QWidget* form)
{
    videoOptionsFrame = plainFrame(form, u"videoOptionsFrame"_qs);
    auto* column = new QVBoxLayout(videoOptionsFrame);
    column->setSpacing(6);
    column->setContentsMargins(0, 0, 0, 0);
    videoConversionLabel = dialogLabel(videoOptionsFrame, u"videoConversionLabel"_qs, true);
    column->addWidget(videoConversionLabel);
    radioHighQuality = radioRow(videoOptionsFrame, column, u"radioHighQuality"_qs);
    radioMediumQuality = radioRow(videoOptionsFrame, column, u"radioMediumQuality"_qs);
    radioLowQuality = radioRow(videoOptionsFrame, column, u"radioLowQuality"_qs);
}

// Uses the widget pointers without a check, so the three helper methods have to have run. It can
// be called again later, as it sets only fixed texts and leaves the question and the combo box
// entries alone.
void QellConversionDialogClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("QellConversionDialogClass",
                                                     "QellConversionDialog", "Do not translate"));
    radioCopy->setText(
        QCoreApplication::translate("QellConversionDialogClass", "[Do not convert]"));
    radioConvert->setText(QCoreApplication::translate("QellConversionDialogClass", "[Convert]"));
    musicConversionLabel->setText(QCoreApplication::translate(
        "QellConversionDialogClass", "[Use the following format and bit rate when converting "
                                     "tracks to mobile optimised format.]"));
    formatLabel->setText(QCoreApplication::translate("QellConversionDialogClass", "[Format]"));
    bitRateLabel->setText(QCoreApplication::translate("QellConversionDialogClass", "[Bit rate]"));
    videoConversionLabel->setText(QCoreApplication::translate(
        "QellConversionDialogClass", "[Select the quality and usage for converted video "
                                     "files. Lowest quality means also smallest file sizes.]"));
    radioHighQuality->setText(
        QCoreApplication::translate("QellConversionDialogClass", "[High quality (.mp4)]"));
    radioMediumQuality->setText(
        QCoreApplication::translate("QellConversionDialogClass", "[Medium quality (.mp4)]"));
    radioLowQuality->setText(
        QCoreApplication::translate("QellConversionDialogClass", "[Low quality (.mp4)]"));
    rememberCheckBox->setText(QCoreApplication::translate(
        "QellConversionDialogClass", "[Remember my answer and do not ask this again.]"));
}

void QellConversionDialogButtonClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellConversionDialogButtonClass"_qs);
    form->resize(342, 29);

    auto* layout = new QHBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    // The row receives the address of buttonAccept to store the new button in, so the dialog can
    // connect to the button only after this setup.
    addButtonRow(layout, form,
                 {.stretch = {16, 24},
                  .right = {{&buttonAccept, u"buttonAccept"_qs, u"ok"_qs}},
                  .rightGap = {20, 20}});

    retranslateUi(form);
}

// Sets the title alone; the button is described by the role given in setupUi and gets no text
// here.
void QellConversionDialogButtonClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("QellConversionDialogButtonClass",
                                                     "QellConversionDialog", "Do not translate"));
}

} // namespace harvane::Ui
