#pragma once

class CCalendarItemFrame;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace Ui {

/// The entry editor's widgets: the entry's fields above a bar with Help, Save and Cancel, and
/// between them a notice that shows only while the entry cannot be saved.
class CEntryEditorClass
{
public:
    void setupUi(QDialog* dialog);

    QVBoxLayout* verticalLayout = nullptr;
    CCalendarItemFrame* frameItem = nullptr;
    QLabel* labelPhoneNotice = nullptr;
    QFrame* frameButtons = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* buttonHelp = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
};

} // namespace Ui
