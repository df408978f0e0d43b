#pragma once

class CContactListView;
class CContactsLineEdit;
class CRostik;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

/// The widgets of the contact view, each under its object name: a title and search bar, the
/// contact list, and a tool bar below it.
class CRostikForm
{
public:
    void setupUi(CRostik* view);

    QFrame* frame = nullptr;
    QLabel* labelTitle = nullptr;
    QToolButton* buttonDetails = nullptr;
    QToolButton* buttonTiles = nullptr;
    QLabel* labelSearch = nullptr;
    CContactsLineEdit* editSearch = nullptr;
    QPushButton* buttonClearSearch = nullptr;
    CContactListView* treeView = nullptr;
    QFrame* frame_2 = nullptr;
    QPushButton* buttonHelp = nullptr;
    QPushButton* buttonRefresh = nullptr;
    QPushButton* buttonNew = nullptr;
    QPushButton* buttonSendMessage = nullptr;
    QPushButton* buttonEdit = nullptr;
    QPushButton* buttonDelete = nullptr;

private:
    /// The title, the two list modes and the search field.
    QFrame* setupTitleBar(CRostik* view);
    QFrame* setupToolBar(CRostik* view);
};
