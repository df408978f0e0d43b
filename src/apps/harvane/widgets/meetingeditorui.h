#pragma once

class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace harvane {

class ComplexDate;
class CustomQLineEdit;
class CustomQTextEdit;

/// The fields of the meeting editor: subject, location, description, start, end, alarm state and
/// alarm time. The alarm list stays empty; the editor fills it.
class Ui_MeetingEditorUI
{
public:
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* mainColumn = nullptr;
    QVBoxLayout* textBlocks = nullptr;
    QLabel* label = nullptr;
    CustomQLineEdit* subjectField = nullptr;
    QLabel* label_2 = nullptr;
    CustomQLineEdit* locationField = nullptr;
    QLabel* label_6 = nullptr;
    CustomQTextEdit* description = nullptr;
    QVBoxLayout* timeRows = nullptr;
    QLabel* label_3 = nullptr;
    ComplexDate* startDate = nullptr;
    QLabel* label_4 = nullptr;
    ComplexDate* endDate = nullptr;
    QHBoxLayout* alarmRow = nullptr;
    QLabel* label_7 = nullptr;
    QFrame* alarm_type_frame = nullptr;
    QGridLayout* alarmTypeLayout = nullptr;
    QComboBox* alarmcombo = nullptr;
    QFrame* frame_2 = nullptr;
    QGridLayout* frame2Layout = nullptr;
    QFrame* alarmFrame = nullptr;
    QGridLayout* alarmFrameLayout = nullptr;
    QLabel* label_5 = nullptr;
    ComplexDate* alarmDate = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class MeetingEditorUI : public Ui_MeetingEditorUI
{
};
} // namespace Ui

} // namespace harvane
