/*
 * Lets the user pick an image's format, resolution and quality, and writes each change straight
 * into the record. The constructor builds and connects the widgets while no record is set, so the
 * slots ignore early signals. SetConversionData first adjusts the record to what restricted mode
 * permits, then moves the widgets to the record's values. Those moves emit signals too, and the
 * slots write the same values back.
 */
#include "tessaly/conversion/conversiondialog_image.h"

#include "tessaly/conversion/conversiondata_image.h"
#include "tessaly/conversion/conversionutils.h"
#include "tessaly/conversion/optionlayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

// The translated text keeps its placeholders, so one translation serves all sizes: "Small (%1x%2)"
// with a size of 320 by 240 becomes "Small (320x240)".
QString resolutionText(const char* text, const QSize& size)
{
    return QCoreApplication::translate("Conversion resolution", text)
        .arg(size.width())
        .arg(size.height());
}

} // namespace

CMEE_ConversionDialog_Image::CMEE_ConversionDialog_Image(QWidget* parent, int creationMode)
    : AMEE_ConversionDialog(parent, creationMode)
{
    BuildSkeleton({"CMEE_ConversionDialog_Image", {175, 221}, "vboxLayout"});
    buildContent();

    // The format code travels as item data, because the position in the list is not the code. PNG
    // is left out in restricted mode, which SetConversionData has to allow for.
    mp_comboFormat->addItem(QCoreApplication::translate("Conversion format", "JPEG"),
                            CMEE_ConversionUtils::kImageJpeg);
    if (m_creationMode != Restricted)
        mp_comboFormat->addItem(QCoreApplication::translate("Conversion format", "PNG"),
                                CMEE_ConversionUtils::kImagePng);
    PrepareComboBox(mp_comboFormat);
    mp_radioResolution1->setText(
        resolutionText("Small (%1x%2)", CMEE_ConversionUtils::kImageSmall));
    mp_radioResolution2->setText(
        resolutionText("Medium (%1x%2)", CMEE_ConversionUtils::kImageMedium));
    mp_radioResolution3->setText(
        resolutionText("Large (%1x%2)", CMEE_ConversionUtils::kImageLarge));
    // QSlider clamps to this range, so a stored quality of 120 would show as 100, and the
    // resulting valueChanged would put 100 into the record.
    mp_sliderQuality->setRange(0, 100);
    mp_labelFormat->setText(LabelText("Format:"));
    mp_labeResolution->setText(LabelText("Resolution:"));
    mp_labeQuality->setText(LabelText("Quality:"));
    mp_labelQualityLow->setText(LabelText("Low (smaller size)"));
    mp_labelQualityHigh->setText(LabelText("High (larger size)"));
    mp_checkUseWithAll->setText(LabelText("Use with all images in this message"));

    ConnectSkeleton();
    connect(mp_comboFormat, &QComboBox::currentIndexChanged, this,
            &CMEE_ConversionDialog_Image::ValueChanged_Format);
    connect(mp_radioResolution1, &QRadioButton::toggled, this,
            &CMEE_ConversionDialog_Image::ValueChanged_Resolution1);
    connect(mp_radioResolution2, &QRadioButton::toggled, this,
            &CMEE_ConversionDialog_Image::ValueChanged_Resolution2);
    connect(mp_radioResolution3, &QRadioButton::toggled, this,
            &CMEE_ConversionDialog_Image::ValueChanged_Resolution3);
    connect(mp_radioResolution4, &QRadioButton::toggled, this,
            &CMEE_ConversionDialog_Image::ValueChanged_Resolution4);
    connect(mp_sliderQuality, &QSlider::valueChanged, this,
            &CMEE_ConversionDialog_Image::ValueChanged_Quality);
}

CMEE_ConversionDialog_Image::~CMEE_ConversionDialog_Image() = default;

// Lays out three rows, with labels in column 0 and controls in column 1. It needs the content
// frame, the use-with-all box and the buttons from BuildSkeleton, so it runs after that.
void CMEE_ConversionDialog_Image::buildContent()
{
    auto* grid = OptionLayouts::grid(mp_frameContent);
    mp_labelFormat = OptionLayouts::label(mp_frameContent, "mp_labelFormat");
    grid->addLayout(OptionLayouts::column("vboxLayout4", 6, {mp_labelFormat}, false), 0, 0);
    mp_comboFormat = new QComboBox(mp_frameContent);
    mp_comboFormat->setObjectName(QStringLiteral("mp_comboFormat"));
    grid->addWidget(mp_comboFormat, 0, 1);

    mp_labeResolution = OptionLayouts::label(mp_frameContent, "mp_labeResolution");
    grid->addLayout(OptionLayouts::column("vboxLayout2", 6, {mp_labeResolution}, true), 1, 0);
    QList<QWidget*> radios;
    // The four radio buttons share one parent, which makes Qt treat them as one exclusive group;
    // no QButtonGroup is needed.
    for (QRadioButton** radio :
         {&mp_radioResolution1, &mp_radioResolution2, &mp_radioResolution3, &mp_radioResolution4}) {
        *radio = new QRadioButton(mp_frameContent);
        radios.append(*radio);
    }
    mp_radioResolution1->setObjectName(QStringLiteral("mp_radioResolution1"));
    mp_radioResolution2->setObjectName(QStringLiteral("mp_radioResolution2"));
    mp_radioResolution3->setObjectName(QStringLiteral("mp_radioResolution3"));
    mp_radioResolution4->setObjectName(QStringLiteral("mp_radioResolution4"));
    grid->addLayout(OptionLayouts::column("vboxLayout1", 0, radios, false), 1, 1);

    mp_labeQuality = OptionLayouts::label(mp_frameContent, "mp_labeQuality");
    grid->addLayout(OptionLayouts::column("vboxLayout5", 6, {mp_labeQuality}, true), 2, 0);
    OptionLayouts::QualitySlider slider =
        OptionLayouts::qualitySlider(mp_frameContent, "vboxLayout3");
    mp_sliderQuality = slider.slider;
    mp_labelQualityLow = slider.low;
    mp_labelQualityHigh = slider.high;
    grid->addLayout(slider.layout, 2, 1);

    // Each call puts its second widget right after its first, so the pairs have to follow the
    // chain from the format to Cancel.
    setTabOrder(mp_comboFormat, mp_radioResolution1);
    setTabOrder(mp_radioResolution1, mp_radioResolution2);
    setTabOrder(mp_radioResolution2, mp_radioResolution3);
    setTabOrder(mp_radioResolution3, mp_radioResolution4);
    setTabOrder(mp_radioResolution4, mp_sliderQuality);
    setTabOrder(mp_sliderQuality, mp_checkUseWithAll);
    setTabOrder(mp_checkUseWithAll, mp_buttonConvert);
    setTabOrder(mp_buttonConvert, mp_buttonOriginal);
    setTabOrder(mp_buttonOriginal, mp_buttonCancel);
}

// Corrects the record before the widgets read it, in the order original, format, resolution. A
// null record or one of another kind leaves the widgets untouched.
void CMEE_ConversionDialog_Image::SetConversionData(AMEE_ConversionData* record)
{
    AMEE_ConversionDialog::SetConversionData(record);
    mp_imageRecord = dynamic_cast<CMEE_ConversionData_Image*>(record);
    if (!mp_imageRecord)
        return;

    const CompatibilityResult original =
        CMEE_ConversionUtils::CheckCoreCompatibility(mp_imageRecord, true);
    const bool restricted = m_creationMode == Restricted;
    mp_buttonOriginal->setEnabled(!restricted || original.isCompatible());
    // This has to precede SetDefaultButton, which reads useOriginal and could otherwise make the
    // disabled button the default.
    if (restricted && !original.isCompatible())
        mp_imageRecord->useOriginal = false;
    SetDefaultButton();
    SetTitle("Convert the image \"%1\"");

    // The restricted list has no PNG entry, so findData would return -1 and leave the combo box
    // empty. The record is set directly because JPEG is already at index 0, and selecting the
    // current index again emits no signal.
    if (restricted && mp_imageRecord->format != CMEE_ConversionUtils::kImageJpeg)
        mp_imageRecord->format = CMEE_ConversionUtils::kImageJpeg;
    mp_comboFormat->setCurrentIndex(
        mp_comboFormat->findData(mp_imageRecord->format, Qt::UserRole, Qt::MatchExactly));

    mp_radioResolution4->setEnabled(!restricted || original.isResolutionCompatible());
    // The fourth button is disabled in this case, so a record that asks for the original size
    // falls back to Large before a button is checked.
    if (restricted && !original.isResolutionCompatible()
        && mp_imageRecord->resolutionChoice == CMEE_ConversionData_Image::OriginalSize)
        mp_imageRecord->resolutionChoice = CMEE_ConversionData_Image::Large;
    mp_radioResolution4->setText(resolutionText("Original (%1x%2)", mp_imageRecord->originalSize));
    if (QRadioButton* chosen = resolutionButton(mp_imageRecord->resolutionChoice))
        chosen->setChecked(true);

    mp_sliderQuality->setValue(mp_imageRecord->quality);
    mp_checkUseWithAll->setChecked(mp_imageRecord->useWithAll);
}

// Maps choices 1 to 4 to array positions 0 to 3, so 3 gives mp_radioResolution3. Any other value
// gives null, and the caller then checks no button. The values of Small, Medium, Large and
// OriginalSize must follow this button order to agree with the slots.
QRadioButton* CMEE_ConversionDialog_Image::resolutionButton(int choice) const
{
    QRadioButton* const buttons[] = {mp_radioResolution1, mp_radioResolution2, mp_radioResolution3,
                                     mp_radioResolution4};
    return choice >= 1 && choice <= 4 ? buttons[choice - 1] : nullptr;
}

void CMEE_ConversionDialog_Image::ValueChanged_Format(int a_iIndex)
{
    // Index -1 means that nothing is selected; the record then keeps its format.
    if (mp_imageRecord && a_iIndex >= 0)
        mp_imageRecord->format = mp_comboFormat->itemData(a_iIndex).toInt();
}

// A change of choice toggles two buttons, one off and one on. Only the one switched on counts, so
// the order of the two signals does not matter.
void CMEE_ConversionDialog_Image::chooseResolution(int choice, bool selected)
{
    if (mp_imageRecord && selected)
        mp_imageRecord->resolutionChoice = choice;
}

void CMEE_ConversionDialog_Image::ValueChanged_Resolution1(bool a_bSelected)
{
    chooseResolution(CMEE_ConversionData_Image::Small, a_bSelected);
}

void CMEE_ConversionDialog_Image::ValueChanged_Resolution2(bool a_bSelected)
{
    chooseResolution(CMEE_ConversionData_Image::Medium, a_bSelected);
}

void CMEE_ConversionDialog_Image::ValueChanged_Resolution3(bool a_bSelected)
{
    chooseResolution(CMEE_ConversionData_Image::Large, a_bSelected);
}

void CMEE_ConversionDialog_Image::ValueChanged_Resolution4(bool a_bSelected)
{
    chooseResolution(CMEE_ConversionData_Image::OriginalSize, a_bSelected);
}

// Stores the slider position itself, 0 to 100, without any conversion.
void CMEE_ConversionDialog_Image::ValueChanged_Quality(int a_iQuality)
{
    if (mp_imageRecord)
        mp_imageRecord->quality = a_iQuality;
}
