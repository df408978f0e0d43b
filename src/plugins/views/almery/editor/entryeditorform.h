#pragma once

class CCalendarItemFrame;
class QDialog;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace Ui {

/// The entry editor's widgets: the entry's fields above a bar with Help, Save and Cancel.
class CEntryEditorClass
{
public:
    void setupUi(QDialog* dialog);

    QVBoxLayout* verticalLayout = nullptr;
    CCalendarItemFrame* frameItem = nullptr;
    QFrame* frameButtons = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* buttonHelp = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
};

} // namespace Ui
