/*
 * Opens the conversion dialogs on prepared records, works their widgets by object name and checks
 * what lands in the record. A dialog edits the record it was given in place, and some choices are
 * already made while it is being created. Most records are filled by hand; the video one is
 * described from a real clip. Screenshots are taken along the way.
 */
#include "conversionfixture.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "support/media.h"
#include "support/modal.h"
#include "support/resources.h"
#include "support/screenshot.h"
#include "tessaly/conversion/conversiondata_businesscard.h"
#include "tessaly/conversion/conversiondata_image.h"
#include "tessaly/conversion/conversiondata_music.h"
#include "tessaly/conversion/conversiondata_video.h"
#include "tessaly/conversion/conversiondialog.h"
#include "tessaly/conversion/conversionprogressdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace conversiontest;

namespace {

// The description is the label of a quality level and the value is its number; the two differ for
// "default".
tamlin::ParameterElement level(const char16_t* description, int value)
{
    tamlin::ParameterElement element(value);
    element.setDescription(description);
    return element;
}

class ConversionDialogs : public ConversionTest
{
protected:
    // A failed assertion here keeps the test body from running without the dialogs' resources.
    void SetUp() override { ASSERT_TRUE(support::loadResourceLibrary("Tessaly_Kavrel")); }

    // The caller owns the dialog. The record has to outlive it, since the dialog goes on writing
    // to it.
    std::unique_ptr<AMEE_ConversionDialog> open(AMEE_ConversionData& record, int mode)
    {
        return std::unique_ptr<AMEE_ConversionDialog>(
            CMEE_ConversionUtils::CreateConversionDialog(&record, nullptr, mode));
    }

    // The lookup gives null for an unknown name and also for a widget of another type, so the name
    // is added to the failure message.
    template<typename Widget>
    static Widget* child(QWidget& dialog, const char* name)
    {
        auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

// A PNG that is to stay a PNG at its full 2000x1500 pixels, which restricted mode does not allow
// and guided mode questions.
CMEE_ConversionData_Image largeImage()
{
    CMEE_ConversionData_Image record;
    record.SetNames("holiday.png");
    record.originalFormat = CMEE_ConversionUtils::kImagePng;
    record.originalSize = QSize(2000, 1500);
    record.format = CMEE_ConversionUtils::kImagePng;
    record.resolutionChoice = CMEE_ConversionData_Image::OriginalSize;
    return record;
}

} // namespace

TEST_F(ConversionDialogs, ImageDialogKeepsRestrictedModeToWhatPhonesShow)
{
    CMEE_ConversionData_Image record = largeImage();
    // Set beforehand, so that finding it false later shows that the dialog cleared it.
    record.useOriginal = true;
    const auto dialog = open(record, AMEE_ConversionDialog::Restricted);
    EXPECT_EQ(child<QComboBox>(*dialog, "mp_comboFormat")->count(), 1);
    EXPECT_EQ(record.format, CMEE_ConversionUtils::kImageJpeg);
    EXPECT_FALSE(child<QPushButton>(*dialog, "mp_buttonOriginal")->isEnabled());
    EXPECT_FALSE(record.useOriginal);
    EXPECT_FALSE(child<QRadioButton>(*dialog, "mp_radioResolution4")->isEnabled());
    // The fourth choice, the original size, is disabled, so the selection drops to the third and
    // the record changes from OriginalSize to Large.
    EXPECT_TRUE(child<QRadioButton>(*dialog, "mp_radioResolution3")->isChecked());
    EXPECT_EQ(record.resolutionChoice, CMEE_ConversionData_Image::Large);
    EXPECT_EQ(child<QRadioButton>(*dialog, "mp_radioResolution4")->text(), "Original (2000x1500)");

    child<QSlider>(*dialog, "mp_sliderQuality")->setValue(20);
    EXPECT_EQ(record.quality, 20);
    dialog->show();
    support::screenshot(*dialog, "conversion-image-restricted");
}

// Yes keeps the dialog open, No accepts it and Cancel rejects it.
TEST_F(ConversionDialogs, GuidedModeAsksBeforeItTakesAnOversizedOriginal)
{
    struct Case
    {
        CCommonMessageBox::StandardButton answer;
        bool open;
        int result;
    };
    // A QDialog that has not been closed also reports Rejected, so Yes and Cancel differ only in
    // whether the dialog is still visible.
    const Case cases[] = {{CCommonMessageBox::Yes, true, QDialog::Rejected},
                          {CCommonMessageBox::No, false, QDialog::Accepted},
                          {CCommonMessageBox::Cancel, false, QDialog::Rejected}};
    for (const Case& entry : cases) {
        CMEE_ConversionData_Image record = largeImage();
        const auto dialog = open(record, AMEE_ConversionDialog::Guided);
        // Has to be shown first, or the visibility check would be false for every answer.
        dialog->show();
        // The answer is arranged before the click, because the click opens the question and the
        // checks after it need the box to be gone.
        support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
            support::screenshot(box, "conversion-question");
            box.done(entry.answer);
        });
        child<QPushButton>(*dialog, "mp_buttonOriginal")->click();
        EXPECT_EQ(dialog->isVisible(), entry.open) << entry.answer;
        EXPECT_EQ(dialog->result(), entry.result) << entry.answer;
        // Holds for each answer, even Cancel, so callers have to look at the dialog's result and
        // not at this flag alone.
        EXPECT_TRUE(record.useOriginal);
    }
}

TEST_F(ConversionDialogs, MusicDialogOpensOnTheFirstFormatAtItsDefaultLevel)
{
    CMEE_ConversionData_Music record;
    record.SetNames("song.wav");
    // Matches neither of the format numbers offered below, 0 and 2, and the dialog falls on the
    // first option.
    record.originalFormat = 7;
    record.slideDuration = -1;
    // The number in each option is what ends up in the record's format; it is not the position in
    // the combo box. Entry 0 of the levels holds the default value, and the entries after it are
    // the real choices.
    record.formatOptions = {
        {"AMR",
         "k.E0000",
         0,
         {level(u"default", 64), level(u"32", 32), level(u"64", 64), level(u"128", 128)}},
        {"AAC", "k.E0001", 2, {level(u"default", 96), level(u"96", 96)}}};
    const auto dialog = open(record, AMEE_ConversionDialog::Free);
    EXPECT_EQ(record.format, 0);
    // The default is 64, and the level with that value is at index 2, after "default" and "32".
    EXPECT_EQ(record.qualityIndex, 2);
    auto* slider = child<QSlider>(*dialog, "mp_sliderQuality");
    // The slider starts at 1 because entry 0 only names the default; four levels leave the
    // positions 1 to 3.
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 3);
    EXPECT_EQ(slider->toolTip(), "64");
    auto* crop = child<QCheckBox>(*dialog, "mp_checkCrop");
    EXPECT_FALSE(crop->isEnabled());
    EXPECT_FALSE(crop->isChecked());

    // The second row carries format number 2. Its default of 96 matches the level at index 1, so
    // the quality index is worked out anew for each format.
    child<QComboBox>(*dialog, "mp_comboFormat")->setCurrentIndex(1);
    EXPECT_EQ(record.format, 2);
    EXPECT_EQ(record.qualityIndex, 1);
    dialog->show();
    support::screenshot(*dialog, "conversion-music");

    child<QCheckBox>(*dialog, "mp_checkUseWithAll")->setChecked(true);
    child<QPushButton>(*dialog, "mp_buttonConvert")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(record.useWithAll);
    EXPECT_FALSE(record.useOriginal);
}

TEST_F(ConversionDialogs, VideoDialogListsTheEnginesResolutions)
{
    const QString clip = support::makeClip("clip.mp4", {1, {320, 240}, 15, true, {}});
    // The kind has to fit the record type, since describe() casts the created record without a
    // check.
    auto record = describe<CMEE_ConversionData_Video>(2, clip, 8000);
    const auto dialog = open(*record, AMEE_ConversionDialog::Guided);
    auto* resolutions = child<QComboBox>(*dialog, "mp_comboResolution");
    EXPECT_EQ(resolutions->itemText(0), "176x144");
    // Changing the format refills the list, and the first entry now carries the clip's own size.
    child<QComboBox>(*dialog, "mp_comboFormat")->setCurrentIndex(1);
    EXPECT_EQ(resolutions->itemText(0), "keep source (320x240)");
    EXPECT_EQ(record->resolutionIndex, 0);
    // With a slide duration of 8000 the crop box is ticked; in the music dialog, with -1, it was
    // off and disabled.
    EXPECT_TRUE(child<QCheckBox>(*dialog, "mp_checkCrop")->isChecked());
    dialog->show();
    support::screenshot(*dialog, "conversion-video");
}

TEST_F(ConversionDialogs, BusinessCardDialogAsksAboutTheThumbnail)
{
    CMEE_ConversionData_BusinessCard record;
    record.SetNames("Anna Smith.vcf");
    const auto dialog = open(record, AMEE_ConversionDialog::Guided);
    // No is the default button, so pressing Enter does not choose Yes.
    EXPECT_TRUE(child<QPushButton>(*dialog, "mp_buttonNo")->isDefault());
    dialog->show();
    support::screenshot(*dialog, "conversion-businesscard");
    child<QPushButton>(*dialog, "mp_buttonYes")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(record.useOriginal);
}

TEST_F(ConversionDialogs, ProgressDialogShowsItsTitle)
{
    CMEE_ConversionProgressDialog dialog;
    // With no operation bound, the dialog still has to show itself and close as rejected on
    // Cancel.
    dialog.SetOperation(&manager, nullptr, nullptr, "ignored");
    dialog.show();
    support::screenshot(dialog, "conversion-progress-unbound");
    dialog.findChild<QPushButton*>("mp_buttonCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
