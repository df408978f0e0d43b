/*
 * Runs the forms for music tracks and video clips, which share a format list, a quality slider and
 * a crop option. The shared base reaches the record only through virtual accessors that the two
 * subclasses implement, apart from fields that all records have. A subclass constructor places the
 * format label, adds its rows with BuildQualityAndCrop and ends with FinishConstruction. Choosing
 * a format sets off a chain: the record takes the format, video refills its resolutions, and the
 * slider gets a new range and the format's default level.
 */
#include "tessaly/conversion/conversiondialog_media.h"

#include "tessaly/conversion/conversiondata_music.h"
#include "tessaly/conversion/conversiondata_video.h"
#include "tessaly/conversion/conversionutils.h"
#include "tessaly/conversion/optionlayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

/// The slider's range until a format is chosen.
constexpr int kInitialLevels = 10;

// Works for any option type with a name and a format member, here the audio and the video options.
// Options with the codes 0, 2 and 5 all pass normally, while restricted mode keeps just 0; without
// a 0 the list is empty.
template<typename Option>
QList<QPair<QString, int>> formatsOf(const QList<Option>& options, bool restricted)
{
    QList<QPair<QString, int>> formats;
    for (const Option& option : options) {
        // Restricted mode offers only the format that every phone shows.
        if (!restricted || option.format == 0)
            formats.append({option.name, option.format});
    }
    return formats;
}

} // namespace

// Creates the format label but leaves its place in the grid to the subclass, which wraps it in a
// column layout with its own name. No virtual accessor may be called here, since the subclass part
// does not exist yet.
AMEE_ConversionDialog_Media::AMEE_ConversionDialog_Media(QWidget* parent, int creationMode,
                                                         const Texts& texts)
    : AMEE_ConversionDialog(parent, creationMode)
    , m_texts(texts)
{
    BuildSkeleton({texts.objectName, texts.size, "vboxLayout"});
    mp_grid = OptionLayouts::grid(mp_frameContent);
    mp_comboFormat = new QComboBox(mp_frameContent);
    mp_comboFormat->setObjectName(QStringLiteral("mp_comboFormat"));
    PrepareComboBox(mp_comboFormat);
    mp_grid->addWidget(mp_comboFormat, 0, 1);
    mp_labelFormat = OptionLayouts::label(mp_frameContent, "mp_labelFormat");
    mp_labelFormat->setText(LabelText("Format:"));
}

// Uses two grid rows: music passes 1 and gets quality in row 1 and crop in row 2, video passes 2
// to leave row 1 to the resolution. The crop box spans both columns.
void AMEE_ConversionDialog_Media::BuildQualityAndCrop(QGridLayout* grid, int row,
                                                      const char* labelColumn,
                                                      const char* sliderColumn)
{
    mp_labeQuality = OptionLayouts::label(mp_frameContent, "mp_labeQuality");
    grid->addLayout(OptionLayouts::column(labelColumn, 6, {mp_labeQuality}, true), row, 0);
    const OptionLayouts::QualitySlider slider =
        OptionLayouts::qualitySlider(mp_frameContent, sliderColumn);
    mp_sliderQuality = slider.slider;
    mp_labelQualityLow = slider.low;
    mp_labelQualityHigh = slider.high;
    grid->addLayout(slider.layout, row, 1);
    mp_checkCrop = new QCheckBox(mp_frameContent);
    mp_checkCrop->setObjectName(QStringLiteral("mp_checkCrop"));
    grid->addWidget(mp_checkCrop, row + 1, 0, 1, 2);
}

// Must follow BuildQualityAndCrop, because it uses the slider, its labels and the crop box without
// a null check. Signals are connected after the range is set, so that step reaches no slot.
void AMEE_ConversionDialog_Media::FinishConstruction()
{
    // The range starts at 1 because element 0 of the level list is the default's reference value
    // and not a level to pick.
    mp_sliderQuality->setRange(1, kInitialLevels);
    mp_labeQuality->setText(LabelText("Quality:"));
    mp_labelQualityLow->setText(LabelText("Low (smaller size)"));
    mp_labelQualityHigh->setText(LabelText("High (larger size)"));
    mp_checkCrop->setText(LabelText("Crop to slide duration"));
    mp_checkUseWithAll->setText(LabelText(m_texts.useWithAll));

    setTabOrder(mp_comboFormat, mp_sliderQuality);
    setTabOrder(mp_sliderQuality, mp_checkUseWithAll);
    setTabOrder(mp_checkUseWithAll, mp_buttonConvert);
    setTabOrder(mp_buttonConvert, mp_buttonOriginal);
    setTabOrder(mp_buttonOriginal, mp_buttonCancel);

    ConnectSkeleton();
    connect(mp_comboFormat, &QComboBox::currentIndexChanged, this,
            &AMEE_ConversionDialog_Media::ValueChanged_Format);
    connect(mp_sliderQuality, &QSlider::valueChanged, this,
            &AMEE_ConversionDialog_Media::ValueChanged_Quality);
    connect(mp_checkCrop, &QCheckBox::toggled, this,
            &AMEE_ConversionDialog_Media::ValueChanged_Crop);
}

// The subclass has to set its typed record pointer before calling this, since HasRecord tests that
// pointer. Past that check the record is not null.
void AMEE_ConversionDialog_Media::SetConversionData(AMEE_ConversionData* record)
{
    AMEE_ConversionDialog::SetConversionData(record);
    if (!HasRecord())
        return;

    const CompatibilityResult original = CMEE_ConversionUtils::CheckCoreCompatibility(record, true);
    const bool restricted = m_creationMode == Restricted;
    mp_buttonOriginal->setEnabled(!restricted || original.isCompatible());
    // Cleared before SetDefaultButton reads it, so that the disabled button does not become the
    // default.
    if (restricted && !original.isCompatible())
        record->useOriginal = false;
    SetDefaultButton();
    SetTitle(m_texts.title);

    mp_comboFormat->clear();
    for (const auto& [name, format] : Formats())
        mp_comboFormat->addItem(name, format);
    mp_comboFormat->setCurrentIndex(mp_comboFormat->findData(Format()));
    mp_sliderQuality->setValue(QualityIndex());

    // With a slide duration of 0 there is nothing to cut to, so the box is disabled and shown
    // unchecked whatever cropToSlide holds.
    const bool cropOffered = record->slideDuration >= 1;
    mp_checkCrop->setEnabled(cropOffered);
    mp_checkCrop->setChecked(cropOffered && record->cropToSlide);
    mp_checkUseWithAll->setChecked(record->useWithAll);
}

// Like the other accessors, this uses the record without a check; the base calls them only after
// HasRecord has returned true.
QList<QPair<QString, int>> CMEE_ConversionDialog_Music::Formats() const
{
    return formatsOf(mp_musicRecord->formatOptions, m_creationMode == Restricted);
}

// The order matters: the levels depend on the selected format, and the slider needs its new
// maximum before a level is set, or QSlider would clamp the value to the old one.
void AMEE_ConversionDialog_Media::ValueChanged_Format(int a_iIndex)
{
    if (!HasRecord() || a_iIndex < 0)
        return;
    SetFormat(mp_comboFormat->itemData(a_iIndex).toInt());
    FormatChosen();
    UpdateQualityRange();
    ChooseDefaultLevel();
}

void AMEE_ConversionDialog_Media::UpdateQualityRange()
{
    // The last valid index becomes the maximum: 6 elements give 5. Lists of one element or none
    // still give 1, so the maximum never drops below the minimum. Without a selected format the
    // old range stays.
    if (const QList<tamlin::ParameterElement>* levels = QualityLevels())
        mp_sliderQuality->setMaximum(std::max(1, int(levels->size()) - 1));
}

void AMEE_ConversionDialog_Media::ChooseDefaultLevel()
{
    // Element 0 holds the format's default; the level that equals it is chosen.
    const QList<tamlin::ParameterElement>* levels = QualityLevels();
    if (!levels || levels->isEmpty())
        return;
    // For the values 128, 64, 96, 128, 192 the reference is 128 and the search from index 1 stops
    // at index 3. The first match wins; with no match, record and slider stay as they are.
    const int reference = levels->first().getIntegerValue();
    for (int index = 1; index < levels->size(); ++index) {
        if (levels->at(index).getIntegerValue() == reference) {
            // The record is set directly because setValue emits no signal when the slider already
            // stands at this index.
            SetQualityIndex(index);
            mp_sliderQuality->setValue(index);
            return;
        }
    }
}

void AMEE_ConversionDialog_Media::ValueChanged_Quality(int a_iQuality)
{
    if (!HasRecord())
        return;
    SetQualityIndex(a_iQuality);
    const QList<tamlin::ParameterElement>* levels = QualityLevels();
    // The slider can stand at 1 when the list holds just element 0, so the index is checked before
    // the lookup. The earlier tooltip then remains.
    if (levels && a_iQuality >= 0 && a_iQuality < levels->size())
        mp_sliderQuality->setToolTip(CMEE_ConversionUtils::DescriptionOf(levels->at(a_iQuality)));
}

// Goes through the base's record pointer, since cropping is common to both kinds and needs no
// virtual accessor.
void AMEE_ConversionDialog_Media::ValueChanged_Crop(bool a_bSelected)
{
    if (mp_record)
        mp_record->SetCropToSlide(a_bSelected);
}

CMEE_ConversionDialog_Music::CMEE_ConversionDialog_Music(QWidget* parent, int creationMode)
    : AMEE_ConversionDialog_Media(parent, creationMode,
                                  {"CMEE_ConversionDialog_Music",
                                   {175, 224},
                                   "Convert the music track \"%1\"",
                                   "Use with all music tracks in this message"})
{
    mp_grid->addLayout(OptionLayouts::column("vboxLayout2", 6, {mp_labelFormat}, false), 0, 0);
    BuildQualityAndCrop(mp_grid, 1, "vboxLayout1", "vboxLayout3");
    FinishConstruction();
}

// The cast comes first because the base method asks HasRecord. A record of another kind clears the
// pointer, and the base then stops early.
void CMEE_ConversionDialog_Music::SetConversionData(AMEE_ConversionData* record)
{
    mp_musicRecord = dynamic_cast<CMEE_ConversionData_Music*>(record);
    AMEE_ConversionDialog_Media::SetConversionData(record);
}

void CMEE_ConversionDialog_Music::SetFormat(int format)
{
    mp_musicRecord->format = format;
}

int CMEE_ConversionDialog_Music::Format() const
{
    return mp_musicRecord->format;
}

// Returns a pointer into the selected option, not a copy, so callers fetch it afresh instead of
// keeping it across a format change.
const QList<tamlin::ParameterElement>* CMEE_ConversionDialog_Music::QualityLevels() const
{
    const AudioFormatOption* option = mp_musicRecord->selectedOption();
    return option ? &option->bitrates : nullptr;
}

void CMEE_ConversionDialog_Music::SetQualityIndex(int index)
{
    mp_musicRecord->qualityIndex = index;
}

int CMEE_ConversionDialog_Music::QualityIndex() const
{
    return mp_musicRecord->qualityIndex;
}

CMEE_ConversionDialog_Video::CMEE_ConversionDialog_Video(QWidget* parent, int creationMode)
    : AMEE_ConversionDialog_Media(parent, creationMode,
                                  {"CMEE_ConversionDialog_Video",
                                   {175, 209},
                                   "Convert the video clip \"%1\"",
                                   "Use with all video clips in this message"})
{
    mp_grid->addLayout(OptionLayouts::column("vboxLayout1", 6, {mp_labelFormat}, false), 0, 0);
    mp_labeResolution = OptionLayouts::label(mp_frameContent, "mp_labeResolution");
    mp_labeResolution->setText(LabelText("Resolution:"));
    mp_grid->addLayout(OptionLayouts::column("vboxLayout2", 6, {mp_labeResolution}, false), 1, 0);
    mp_comboResolution = new QComboBox(mp_frameContent);
    mp_comboResolution->setObjectName(QStringLiteral("mp_comboResolution"));
    PrepareComboBox(mp_comboResolution);
    mp_grid->addWidget(mp_comboResolution, 1, 1);
    BuildQualityAndCrop(mp_grid, 2, "vboxLayout3", "vboxLayout4");
    FinishConstruction();
    // The resolution box exists only in this form, so its signal is connected here and not in
    // FinishConstruction.
    connect(mp_comboResolution, &QComboBox::currentIndexChanged, this,
            &CMEE_ConversionDialog_Video::ValueChanged_Resolution);
}

void CMEE_ConversionDialog_Video::SetConversionData(AMEE_ConversionData* record)
{
    mp_videoRecord = dynamic_cast<CMEE_ConversionData_Video*>(record);
    AMEE_ConversionDialog_Media::SetConversionData(record);
}

QList<QPair<QString, int>> CMEE_ConversionDialog_Video::Formats() const
{
    return formatsOf(mp_videoRecord->formatOptions, m_creationMode == Restricted);
}

void CMEE_ConversionDialog_Video::SetFormat(int format)
{
    mp_videoRecord->format = format;
}

int CMEE_ConversionDialog_Video::Format() const
{
    return mp_videoRecord->format;
}

const QList<tamlin::ParameterElement>* CMEE_ConversionDialog_Video::QualityLevels() const
{
    const VideoFormatOption* option = mp_videoRecord->selectedOption();
    return option ? &option->videoBitrates : nullptr;
}

void CMEE_ConversionDialog_Video::SetQualityIndex(int index)
{
    mp_videoRecord->qualityIndex = index;
}

int CMEE_ConversionDialog_Video::QualityIndex() const
{
    return mp_videoRecord->qualityIndex;
}

// Refills the resolutions for the new format. Clearing the box reports index -1, which
// ValueChanged_Resolution ignores; the first added item becomes current, so the record restarts at
// resolution 0.
void CMEE_ConversionDialog_Video::FormatChosen()
{
    mp_comboResolution->clear();
    if (const VideoFormatOption* option = mp_videoRecord->selectedOption()) {
        const QSize original = mp_videoRecord->originalSize;
        // Each element gets an entry, in list order, so a position in the box is also the index
        // into the option's resolutions.
        for (const tamlin::ParameterElement& resolution : option->resolutions) {
            QString text = CMEE_ConversionUtils::DescriptionOf(resolution);
            // Adds the clip's own size to this entry: "Keep source" for a clip of 640 by 480 reads
            // "Keep source (640x480)".
            if (text.compare(QLatin1String("keep source"), Qt::CaseInsensitive) == 0)
                text += QStringLiteral(" (%1x%2)").arg(original.width()).arg(original.height());
            mp_comboResolution->addItem(text);
        }
    }
    mp_comboResolution->setCurrentIndex(0);
}

// Stores the position in the selected format's list, not a size, so the value has meaning only
// together with that format.
void CMEE_ConversionDialog_Video::ValueChanged_Resolution(int a_iIndex)
{
    if (mp_videoRecord && a_iIndex >= 0)
        mp_videoRecord->resolutionIndex = a_iIndex;
}
