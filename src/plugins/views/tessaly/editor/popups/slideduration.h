#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;
struct CMEE_PopupFrame;

/// Lets the user set a slide's duration in whole seconds. The caller's value changes with every
/// step of the spin box, so the caller keeps the old one and applies the new one only when `exec`
/// returns 1; it returns 0 only after Escape.
class CMEE_Popup_SlideDuration : public QDialog
{
    Q_OBJECT

public:
    CMEE_Popup_SlideDuration(QWidget* parent, int* ap_duration);
    ~CMEE_Popup_SlideDuration() override;

    static constexpr int kMinimumSeconds = 1;
    static constexpr int kMaximumSeconds = 999;

public slots:
    /// Ends with the result that the keys chose, whatever the argument.
    void done(int a_iResult) override;
    void DurationChanged(int a_iDuration);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Form;
    Form* mp_form;
    int* mp_duration;
    int m_result = 1;
};
