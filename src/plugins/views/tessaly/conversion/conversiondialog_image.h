/*
 * Declares the image form, whose slots copy widget changes into the image record that
 * SetConversionData supplies.
 */
#pragma once

#include "tessaly/conversion/conversiondialog.h"

class CMEE_ConversionData_Image;
class QGridLayout;
class QRadioButton;
class QSlider;

/// The options of an image: format, one of four resolutions, and the quality.
class CMEE_ConversionDialog_Image : public AMEE_ConversionDialog
{
    Q_OBJECT

public:
    CMEE_ConversionDialog_Image(QWidget* parent, int creationMode);
    ~CMEE_ConversionDialog_Image() override;

    // Call this before showing the dialog; until then the slots change nothing.
    void SetConversionData(AMEE_ConversionData* record) override;

protected slots:
    void ValueChanged_Format(int a_iIndex);
    void ValueChanged_Resolution1(bool a_bSelected);
    void ValueChanged_Resolution2(bool a_bSelected);
    void ValueChanged_Resolution3(bool a_bSelected);
    void ValueChanged_Resolution4(bool a_bSelected);
    void ValueChanged_Quality(int a_iQuality);

private:
    void buildContent();
    // Shared by the four resolution slots; acts only when the button was switched on.
    void chooseResolution(int choice, bool selected);
    QRadioButton* resolutionButton(int choice) const;

    // The caller's record, seen as its own type and not owned here. It is null until an image
    // record is set, and again after one of another kind.
    CMEE_ConversionData_Image* mp_imageRecord = nullptr;
    QLabel* mp_labelFormat = nullptr;
    QComboBox* mp_comboFormat = nullptr;
    QLabel* mp_labeResolution = nullptr;
    QRadioButton* mp_radioResolution1 = nullptr;
    QRadioButton* mp_radioResolution2 = nullptr;
    QRadioButton* mp_radioResolution3 = nullptr;
    // The original size; its text is set anew for each record, unlike the three fixed sizes.
    QRadioButton* mp_radioResolution4 = nullptr;
    QLabel* mp_labeQuality = nullptr;
    QSlider* mp_sliderQuality = nullptr;
    QLabel* mp_labelQualityLow = nullptr;
    QLabel* mp_labelQualityHigh = nullptr;
};
