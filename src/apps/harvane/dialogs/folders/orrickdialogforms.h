#pragma once

class QPushButton;
class QTreeView;
class QWidget;

namespace harvane::Ui {

/// The phone's folder tree.
class QellOrrickDialogClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QTreeView* treeView = nullptr;
};

/// New Folder, OK and Cancel.
class QellOrrickDialogButtonClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QPushButton* buttonNewFolder = nullptr;
    QPushButton* buttonAccept = nullptr;
    QPushButton* buttonCancel = nullptr;
};

} // namespace harvane::Ui
