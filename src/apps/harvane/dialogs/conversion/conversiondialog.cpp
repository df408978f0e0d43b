/*
 * Drives the question whether media files are converted before copying. The constructor loads the
 * stored formats and qualities into members and sets the widgets from them; setMediaType then
 * picks the wording and the settings section. Switching between copying and converting shows or
 * hides the options for that media type, and a change of audio format refills the bit rates. OK
 * writes the choices back only when the user asks to have them remembered.
 */
#include "harvane/dialogs/conversion/conversiondialog.h"

#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/dialogs/conversion/conversionformats.h"
#include "harvane/mainwindow/captionbutton.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace harvane {

namespace {

constexpr char kAudioSection[] = "AudioConversion";
constexpr char kVideoSection[] = "VideoConversion";
constexpr char kConvertType[] = "ConvertType";
constexpr char kConvertFormat[] = "ConvertFormat";
constexpr char kConvertQuality[] = "ConvertQuality";
// The two values that OK stores under ConvertType.
constexpr char kCopyWithoutConverting[] = "1";
constexpr char kConvert[] = "2";

/// A stored number; empty or malformed text counts as 0.
int storedNumber(QellSettings* settings, const char* section, const char* key)
{
    if (!settings)
        return 0;
    return settings->values(QLatin1String(section), QLatin1String(key)).toInt();
}

// Needs settings that are not null; buttonOKClicked checks this before its calls, whereas
// storedNumber checks for itself.
void store(QellSettings* settings, const QString& section, const char* key, const QString& value)
{
    settings->setValue(section, QLatin1String(key), value);
}

} // namespace

QellConversionDialog::QellConversionDialog(QWidget* parent)
    : QellDialogBase(parent)
    , settings(QellUtil::settings())
{
    Ui::QellConversionDialogClass::setupUi(contentFrame);
    Ui::QellConversionDialogButtonClass::setupUi(bottomFrame);

    buttonClose->hide();
    radioCopy->setChecked(true);
    musicOptionsFrame->hide();
    videoOptionsFrame->hide();

    // Has to come before the quality buttons and fillFormats, which both start from the members it
    // fills.
    readStoredValues();
    qualityGroup = new QButtonGroup(this);
    qualityGroup->addButton(radioHighQuality, 0);
    qualityGroup->addButton(radioMediumQuality, 1);
    qualityGroup->addButton(radioLowQuality, 2);
    // An id without a button gives null: a stored 5 leaves all three buttons unchecked instead of
    // failing.
    if (QAbstractButton* quality = qualityGroup->button(videoQuality))
        quality->setChecked(true);
    fillFormats();

    connect(buttonAccept, &QPushButton::clicked, this, &QellConversionDialog::buttonOKClicked);
    connect(radioCopy, &QRadioButton::clicked, this,
            &QellConversionDialog::conversionOptionChanged);
    connect(radioConvert, &QRadioButton::clicked, this,
            &QellConversionDialog::conversionOptionChanged);
    // Connected only after fillFormats, so setting the first index there does not call the slot;
    // fillFormats calls it itself.
    connect(audioFormatBox, &QComboBox::currentIndexChanged, this,
            &QellConversionDialog::audioFormatComboChanged);

    audioFormatBox->setToolTip(tr("[List of available target formats.]", "This is a tooltip."));
    audioQualityBox->setToolTip(
        tr("[List of available bit rates. These depend on the selected format.]",
           "This is a tooltip."));
    buttonAccept->setToolTip(
        tr("[Save the settings, and close the dialog.]", "This is a tooltip."));
    setUpLists();

    raise();
    activateWindow();
}

QellConversionDialog::~QellConversionDialog() = default;

void QellConversionDialog::readStoredValues()
{
    audioFormat = storedNumber(settings, kAudioSection, kConvertFormat);
    audioQuality = std::uint8_t(storedNumber(settings, kAudioSection, kConvertQuality));
    videoFormat = storedNumber(settings, kVideoSection, kConvertFormat);
    videoQuality = std::uint8_t(storedNumber(settings, kVideoSection, kConvertQuality));
}

void QellConversionDialog::fillFormats()
{
    audioFormatBox->addItems(audioFormatNames());
    audioFormatBox->setCurrentIndex(audioFormat);
    audioFormatComboChanged(audioFormat);
}

void QellConversionDialog::setUpLists()
{
    for (QComboBox* box : {audioFormatBox, audioQualityBox}) {
        QAbstractItemView* list = box->view();
        // With the scroll bars off, the lists have to show their entries at full length;
        // AdjustToContents below lets each box widen when its entries change.
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setAutoScroll(false);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
}

// Only records the type and sets the question, without updating option frames that are already
// showing. Until it runs, section is empty, and OK would have no proper place for the convert
// type.
void QellConversionDialog::setMediaType(int type)
{
    mediaType = type;
    const QString question =
        type == Music ? tr("[Do you want to convert music files to mobile optimised format?]")
                      : tr("[Do you want to convert video files to mobile optimised format?]");
    conversionLabel->setText(question.trimmed());
    section = QLatin1String(type == Music ? kAudioSection : kVideoSection);
}

void QellConversionDialog::audioFormatComboChanged(int index)
{
    // addItems appends, so without this the bit rates of the previous format would stay in the
    // list.
    audioQualityBox->clear();
    audioQualityBox->addItems(audioBitRateNames(index));
    // The stored quality is an index into the list of the stored format and means nothing for
    // another. With format 1 and quality 2 stored, choosing format 0 selects entry 0, and going
    // back to 1 selects entry 2 again.
    audioQualityBox->setCurrentIndex(index == audioFormat ? audioQuality : 0);
}

void QellConversionDialog::conversionOptionChanged()
{
    if (radioCopy->isChecked()) {
        musicOptionsFrame->hide();
        videoOptionsFrame->hide();
        // Asks for less than is allowed, so the frame drops to its minimum size and gives up the
        // height of the options just hidden.
        contentFrame->resize(1, 1);
    } else {
        musicOptionsFrame->setVisible(mediaType == Music);
        videoOptionsFrame->setVisible(mediaType != Music);
    }
    updateGeometry();
    adjustSize();
}

void QellConversionDialog::buttonOKClicked()
{
    if (rememberCheckBox->checkState() == Qt::Checked && settings) {
        // The type goes to the section chosen by setMediaType, and the format and quality below go
        // to the section matching mediaType; the two agree because that method sets both.
        store(settings, section, kConvertType,
              QLatin1String(radioCopy->isChecked() ? kCopyWithoutConverting : kConvert));
        if (mediaType == Music) {
            store(settings, QLatin1String(kAudioSection), kConvertFormat,
                  QString::number(audioFormatBox->currentIndex()));
            store(settings, QLatin1String(kAudioSection), kConvertQuality,
                  QString::number(audioQualityBox->currentIndex()));
        } else {
            // No widget offers a video format, so the number read at the start is written back
            // unchanged.
            store(settings, QLatin1String(kVideoSection), kConvertFormat,
                  QString::number(videoFormat));
            store(settings, QLatin1String(kVideoSection), kConvertQuality,
                  QString::number(qualityGroup->checkedId()));
        }
        // Called once after all values are set, so that they are saved together.
        settings->saveSettings();
    }
    accept();
}

} // namespace harvane
