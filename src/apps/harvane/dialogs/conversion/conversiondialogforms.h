#pragma once

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace harvane::Ui {

/// The conversion question: copy or convert, and the options of music or of video.
class QellConversionDialogClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QFrame* frame = nullptr;
    QLabel* conversionLabel = nullptr;
    QRadioButton* radioCopy = nullptr;
    QRadioButton* radioConvert = nullptr;
    QFrame* musicOptionsFrame = nullptr;
    QLabel* musicConversionLabel = nullptr;
    QLabel* formatLabel = nullptr;
    QComboBox* audioFormatBox = nullptr;
    QLabel* bitRateLabel = nullptr;
    QComboBox* audioQualityBox = nullptr;
    QFrame* videoOptionsFrame = nullptr;
    QLabel* videoConversionLabel = nullptr;
    QRadioButton* radioHighQuality = nullptr;
    QRadioButton* radioMediumQuality = nullptr;
    QRadioButton* radioLowQuality = nullptr;
    QCheckBox* rememberCheckBox = nullptr;

private:
    void setupChoices(QWidget* form);
    void setupMusicOptions(QWidget* form);
    void setupVideoOptions(QWidget* form);
};

/// The conversion dialog's OK button.
class QellConversionDialogButtonClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QPushButton* buttonAccept = nullptr;
};

} // namespace harvane::Ui
