#pragma once

class CMessagesList;
class CMessagesSearchLineEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

/// The widgets of the message view: a caption line with the search field, the message list, and
/// the bar of buttons below it. The widgets belong to the view; this only points at them.
class CTessalyForm
{
public:
    /// Builds the widgets into `view`, with empty texts, and connects slots by name.
    void setupUi(QWidget* view);

    QVBoxLayout* vboxLayout = nullptr;
    QFrame* mp_frameTop = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* mp_labelName = nullptr;
    QLabel* mp_labelSearch = nullptr;
    CMessagesSearchLineEdit* mp_editSearch = nullptr;
    QPushButton* mp_buttonClearSearch = nullptr;
    CMessagesList* mp_list = nullptr;
    QFrame* mp_frameBottom = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QPushButton* mp_buttonHelp = nullptr;
    QFrame* line_7 = nullptr;
    QPushButton* mp_buttonRefresh = nullptr;
    QFrame* line_3 = nullptr;
    QPushButton* mp_buttonNew = nullptr;
    QHBoxLayout* hboxLayout3 = nullptr;
    QPushButton* mp_buttonOpen = nullptr;
    QFrame* line_6 = nullptr;
    QPushButton* mp_buttonReply = nullptr;
    QFrame* line_5 = nullptr;
    QPushButton* mp_buttonForward = nullptr;
    QFrame* line_4 = nullptr;
    QPushButton* mp_buttonDelete = nullptr;

private:
    void setupTop(QWidget* view);
    void setupBottom(QWidget* view);
};
