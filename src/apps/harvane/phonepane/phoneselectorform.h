#pragma once

#include <QCoreApplication>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace harvane {

class QellPhoneComboBox;
class WordWrapButton;

namespace Ui {

/// The phone pane's form: the phone list on top, the memory gauge, the connect button or the drop
/// area and the battery gauge in the middle, the transfer progress at the bottom.
class QellPhoneSelectorClass
{
    Q_DECLARE_TR_FUNCTIONS(QellPhoneSelectorClass)

public:
    void setupUi(QWidget* pane);
    void retranslateUi(QWidget* pane);

    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QellPhoneComboBox* phoneSelector = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QFrame* memoryFrame = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QProgressBar* memoryProgress = nullptr;
    QLabel* memoryLabel = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    WordWrapButton* connectMobileButton = nullptr;
    QFrame* dragdropFrame = nullptr;
    QVBoxLayout* vboxLayout3 = nullptr;
    QHBoxLayout* hboxLayout3 = nullptr;
    QPushButton* dragdropButton = nullptr;
    QLabel* dragdropLabel = nullptr;
    QVBoxLayout* vboxLayout4 = nullptr;
    QFrame* batteryFrame = nullptr;
    QGridLayout* gridLayout2 = nullptr;
    QProgressBar* batteryProgress = nullptr;
    QLabel* batteryLabel = nullptr;
    QVBoxLayout* vboxLayout5 = nullptr;
    QLabel* transferLabel = nullptr;
    QFrame* progressFrame = nullptr;
    QHBoxLayout* hboxLayout4 = nullptr;
    QProgressBar* transferProgressBar = nullptr;
    QHBoxLayout* hboxLayout5 = nullptr;
    QHBoxLayout* hboxLayout6 = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void setupMemoryGauge(QWidget* pane);
    void setupDropArea(QWidget* pane);
    void setupBatteryGauge(QWidget* pane);
    void setupTransferArea(QWidget* pane);
};

} // namespace Ui
} // namespace harvane
