#pragma once

#include <QDialog>

class QRadioButton;
struct CMEE_PopupFrame;

/// Lets the user choose the slide layout of a message, 1 to 4. The caller's value changes as soon
/// as a button is checked; `exec` returns 0 only after Escape.
class CMEE_Popup_SlideLayout : public QDialog
{
    Q_OBJECT

public:
    CMEE_Popup_SlideLayout(QWidget* parent, int* ap_layout);
    ~CMEE_Popup_SlideLayout() override;

public slots:
    /// Ends with the result that the keys chose, whatever the argument.
    void done(int a_iResult) override;
    void ActivateAction_ChangeToLayout1(bool a_bChecked);
    void ActivateAction_ChangeToLayout2(bool a_bChecked);
    void ActivateAction_ChangeToLayout3(bool a_bChecked);
    void ActivateAction_ChangeToLayout4(bool a_bChecked);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void changeToLayout(int layout, bool checked);
    /// Checks the neighbour of the checked button in the direction of the arrow key.
    bool moveCheck(int key);
    QRadioButton* button(int layout) const;

    struct Form;
    Form* mp_form;
    int* mp_layout;
    int m_result = 1;
};
