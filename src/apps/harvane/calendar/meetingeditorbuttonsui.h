#pragma once

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace harvane {

/// The meeting editor's buttons: help, save and close, drawn by the style from their roles.
class Ui_MeetingEditorButtonsUI
{
public:
    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* buttonHelp = nullptr;
    QPushButton* savebutton = nullptr;
    QPushButton* closeButton = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class MeetingEditorButtonsUI : public Ui_MeetingEditorButtonsUI
{
};
} // namespace Ui

} // namespace harvane
