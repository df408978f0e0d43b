#pragma once

#include "tessaly/conversion/conversiondialog.h"

#include "tamlin/parameterelement.h"

class CMEE_ConversionData_Music;
class CMEE_ConversionData_Video;
class QGridLayout;
class QSlider;

/// The options of a music track or a video clip: one of the formats that the engine offers, a
/// quality level, and whether to cut the item to its slide. The two kinds differ in their record
/// and, for video, in the resolution.
class AMEE_ConversionDialog_Media : public AMEE_ConversionDialog
{
    Q_OBJECT

public:
    void SetConversionData(AMEE_ConversionData* record) override;

protected slots:
    void ValueChanged_Format(int a_iIndex);
    void ValueChanged_Quality(int a_iQuality);
    void ValueChanged_Crop(bool a_bSelected);

protected:
    struct Texts
    {
        const char* objectName;
        QSize size;
        const char* title;
        const char* useWithAll;
    };

    AMEE_ConversionDialog_Media(QWidget* parent, int creationMode, const Texts& texts);

    /// Builds the rows of the content frame below the format, from `row` on.
    void BuildQualityAndCrop(QGridLayout* grid, int row, const char* labelColumn,
                             const char* sliderColumn);
    void FinishConstruction();

    // The record of the dialog's kind.
    virtual bool HasRecord() const = 0;
    /// The offered formats: each one's name and code.
    virtual QList<QPair<QString, int>> Formats() const = 0;
    virtual void SetFormat(int format) = 0;
    virtual int Format() const = 0;
    /// The quality levels of the selected format; null without one.
    virtual const QList<tamlin::ParameterElement>* QualityLevels() const = 0;
    virtual void SetQualityIndex(int index) = 0;
    virtual int QualityIndex() const = 0;
    /// Runs after a format was chosen, before the quality level is set.
    virtual void FormatChosen() {}

    const Texts m_texts;
    QGridLayout* mp_grid = nullptr;
    QLabel* mp_labelFormat = nullptr;
    QComboBox* mp_comboFormat = nullptr;
    QLabel* mp_labeQuality = nullptr;
    QSlider* mp_sliderQuality = nullptr;
    QLabel* mp_labelQualityLow = nullptr;
    QLabel* mp_labelQualityHigh = nullptr;
    QCheckBox* mp_checkCrop = nullptr;

private:
    void UpdateQualityRange();
    void ChooseDefaultLevel();
};

class CMEE_ConversionDialog_Music : public AMEE_ConversionDialog_Media
{
    Q_OBJECT

public:
    CMEE_ConversionDialog_Music(QWidget* parent, int creationMode);

    void SetConversionData(AMEE_ConversionData* record) override;

protected:
    bool HasRecord() const override { return mp_musicRecord; }
    QList<QPair<QString, int>> Formats() const override;
    void SetFormat(int format) override;
    int Format() const override;
    const QList<tamlin::ParameterElement>* QualityLevels() const override;
    void SetQualityIndex(int index) override;
    int QualityIndex() const override;

private:
    CMEE_ConversionData_Music* mp_musicRecord = nullptr;
};

class CMEE_ConversionDialog_Video : public AMEE_ConversionDialog_Media
{
    Q_OBJECT

public:
    CMEE_ConversionDialog_Video(QWidget* parent, int creationMode);

    void SetConversionData(AMEE_ConversionData* record) override;

protected slots:
    void ValueChanged_Resolution(int a_iIndex);

protected:
    bool HasRecord() const override { return mp_videoRecord; }
    QList<QPair<QString, int>> Formats() const override;
    void SetFormat(int format) override;
    int Format() const override;
    const QList<tamlin::ParameterElement>* QualityLevels() const override;
    void SetQualityIndex(int index) override;
    int QualityIndex() const override;
    void FormatChosen() override;

private:
    CMEE_ConversionData_Video* mp_videoRecord = nullptr;
    QLabel* mp_labeResolution = nullptr;
    QComboBox* mp_comboResolution = nullptr;
};
