/*
 * Drives the conversion dialog with simulated clicks and combo box changes, then checks what it
 * shows and what reaches the settings file. Stored values go into the fixture's settings object
 * before a dialog is built, and answers are read back with savedValue after the accept click.
 * Music and video answers live in separate sections, so a test can also check that one leaves the
 * other alone.
 */
#include "dialogsettings.h"
#include "harvane/dialogs/conversion/conversiondialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace harvane;

using ConversionDialog = DialogSettingsTest;

TEST_F(ConversionDialog, ShowsTheStoredMusicChoiceAndTheBitRatesOfEachFormat)
{
    settings->setValue(u"AudioConversion"_qs, u"ConvertFormat"_qs, u"1"_qs);
    settings->setValue(u"AudioConversion"_qs, u"ConvertQuality"_qs, u"2"_qs);
    QellConversionDialog dialog(nullptr);
    dialog.setMediaType(QellConversionDialog::Music);
    dialog.show();
    EXPECT_TRUE(dialog.radioCopy->isChecked());
    EXPECT_FALSE(dialog.musicOptionsFrame->isVisible());

    // The height with the options hidden is the reference for two checks: choosing to convert must
    // make the dialog taller, and going back to copying must restore exactly this height.
    const int collapsed = dialog.height();
    QTest::mouseClick(dialog.radioConvert, Qt::LeftButton);
    EXPECT_TRUE(dialog.musicOptionsFrame->isVisible());
    EXPECT_FALSE(dialog.videoOptionsFrame->isVisible());
    EXPECT_GT(dialog.height(), collapsed);
    EXPECT_EQ(dialog.audioFormatBox->currentText(), u"[M4A]"_qs);
    EXPECT_EQ(dialog.audioQualityBox->currentText(), u"[Size optimised (32 kbps)]"_qs);

    // The quality shown depends on the format: entry 0 brings up 160 kbps, and returning to entry
    // 1 brings back 32 kbps.
    dialog.audioFormatBox->setCurrentIndex(0);
    EXPECT_EQ(dialog.audioQualityBox->currentText(), u"[Ultra high (160 kbps)]"_qs);
    dialog.audioFormatBox->setCurrentIndex(1);
    EXPECT_EQ(dialog.audioQualityBox->currentText(), u"[Size optimised (32 kbps)]"_qs);

    QTest::mouseClick(dialog.radioCopy, Qt::LeftButton);
    EXPECT_FALSE(dialog.musicOptionsFrame->isVisible());
    EXPECT_EQ(dialog.height(), collapsed);
}

TEST_F(ConversionDialog, StoresTheAnswerOnlyWhenItIsToBeRemembered)
{
    {
        // This block has to come first: it expects ConvertType still at 0, and the next one stores
        // 1 in the same file.
        QellConversionDialog dialog(nullptr);
        dialog.setMediaType(QellConversionDialog::Music);
        QTest::mouseClick(dialog.buttonAccept, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(savedValue(u"AudioConversion"_qs, u"ConvertType"_qs), u"0"_qs);
    }
    {
        QellConversionDialog dialog(nullptr);
        dialog.setMediaType(QellConversionDialog::Music);
        // radioConvert is not clicked here, and ConvertType is saved as 1; the video test below
        // clicks it and gets 2. The format and quality are saved all the same.
        dialog.audioFormatBox->setCurrentIndex(1);
        dialog.audioQualityBox->setCurrentIndex(1);
        dialog.rememberCheckBox->setChecked(true);
        QTest::mouseClick(dialog.buttonAccept, Qt::LeftButton);
        EXPECT_EQ(savedValue(u"AudioConversion"_qs, u"ConvertType"_qs), u"1"_qs);
        EXPECT_EQ(savedValue(u"AudioConversion"_qs, u"ConvertFormat"_qs), u"1"_qs);
        EXPECT_EQ(savedValue(u"AudioConversion"_qs, u"ConvertQuality"_qs), u"1"_qs);
    }
}

TEST_F(ConversionDialog, VideoOffersTheQualityAndKeepsTheStoredFormat)
{
    // No step of this test touches the format, so the stored 7 must come through the save
    // unchanged. The quality does change: 1 shows as medium, and the click on low stores 2.
    settings->setValue(u"VideoConversion"_qs, u"ConvertFormat"_qs, u"7"_qs);
    settings->setValue(u"VideoConversion"_qs, u"ConvertQuality"_qs, u"1"_qs);
    QellConversionDialog dialog(nullptr);
    dialog.setMediaType(QellConversionDialog::Video);
    dialog.show();
    EXPECT_TRUE(dialog.radioMediumQuality->isChecked());

    QTest::mouseClick(dialog.radioConvert, Qt::LeftButton);
    EXPECT_TRUE(dialog.videoOptionsFrame->isVisible());
    EXPECT_FALSE(dialog.musicOptionsFrame->isVisible());

    QTest::mouseClick(dialog.radioLowQuality, Qt::LeftButton);
    dialog.rememberCheckBox->setChecked(true);
    QTest::mouseClick(dialog.buttonAccept, Qt::LeftButton);
    EXPECT_EQ(savedValue(u"VideoConversion"_qs, u"ConvertType"_qs), u"2"_qs);
    EXPECT_EQ(savedValue(u"VideoConversion"_qs, u"ConvertFormat"_qs), u"7"_qs);
    EXPECT_EQ(savedValue(u"VideoConversion"_qs, u"ConvertQuality"_qs), u"2"_qs);
    EXPECT_EQ(savedValue(u"AudioConversion"_qs, u"ConvertType"_qs), u"0"_qs);
}
