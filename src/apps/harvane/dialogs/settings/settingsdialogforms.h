#pragma once

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace harvane::Ui {

/// The settings' pages: general options, audio and video conversion. The first page is never
/// shown and is taken away by the dialog; it keeps the other tabs drawn right.
class QellSettingsDialogClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QTabWidget* tabWidget = nullptr;
    QWidget* dummyTab = nullptr;
    QLabel* dummyLabel = nullptr;

    QWidget* GeneralTab = nullptr;
    QGroupBox* optionNotificationsGroup_1 = nullptr;
    QLabel* optionNotificationsGroupLabel_1 = nullptr;
    QCheckBox* notifyCallCheckbox = nullptr;
    QCheckBox* notifySMSCheckbox = nullptr;
    QCheckBox* batteryLevelCheckbox = nullptr;
    QLabel* label_3 = nullptr;
    QPushButton* phoneButton = nullptr;
    QLabel* checkNotificationLabel = nullptr;
    QGroupBox* Pormica_Group = nullptr;
    QLabel* Pormica_DescriptionLabel0 = nullptr;
    QPushButton* detailsButtons = nullptr;
    QLabel* Pormica_DescriptionLabel = nullptr;
    QRadioButton* Pormica_Yes_Radio = nullptr;
    QRadioButton* Pormica_No_Radio = nullptr;

    QWidget* audioTab = nullptr;
    QGroupBox* optionMusicGroup = nullptr;
    QLabel* optionMusicGroupLabel = nullptr;
    QRadioButton* radioMusicAlwaysAsk = nullptr;
    QRadioButton* radioMusicDoNotConvert = nullptr;
    QRadioButton* radioMusicConvertAutomatically = nullptr;
    QGroupBox* formatGroup = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label = nullptr;
    QComboBox* audioFormatBox = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* audioQualityBox = nullptr;

    QWidget* videoTab = nullptr;
    QGroupBox* optionVideoGroup = nullptr;
    QLabel* optionVideoGroupLabel = nullptr;
    QRadioButton* radioVideoAlwaysAsk = nullptr;
    QRadioButton* radioVideoDoNotConvert = nullptr;
    QRadioButton* radioVideoConvertAutomatically = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* label_5 = nullptr;
    QRadioButton* radioHighQuality = nullptr;
    QRadioButton* radioMediumQuality = nullptr;
    QRadioButton* radioLowQuality = nullptr;

private:
    void setupDummyTab();
    void setupGeneralTab();
    void setupNotificationGroup();
    void setupParticipationGroup();
    void setupAudioTab();
    void setupVideoTab();
};

/// Help, OK and Cancel.
class QellSettingsDialogButtonClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QPushButton* buttonHelp = nullptr;
    QPushButton* buttonAccept = nullptr;
    QPushButton* buttonCancel = nullptr;
};

} // namespace harvane::Ui
