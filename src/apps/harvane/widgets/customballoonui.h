#pragma once

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace harvane {

class ContactImageLabel;

/// The form of the call balloon: caller's picture and name, and the SMS, answer and end
/// buttons.
class Ui_CustomBalloonUI
{
public:
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* hdrspacer = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QFrame* contentFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QPushButton* closeButton = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    ContactImageLabel* contact_image = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    QLabel* contact_name = nullptr;
    QHBoxLayout* hboxLayout3 = nullptr;
    QPushButton* smsBurtton = nullptr;
    QPushButton* receiveCall = nullptr;
    QPushButton* endCall = nullptr;
    QLabel* ftrspacer = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CustomBalloonUI : public Ui_CustomBalloonUI
{
};
} // namespace Ui

} // namespace harvane
