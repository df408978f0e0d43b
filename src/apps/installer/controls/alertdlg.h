#pragma once

#include "installer/controls/dialogframe.h"

namespace installer {

/// The installer's message box: a caption, a wrapped message with an icon, one to three image
/// buttons and a Close cross. Show() returns the identifier of the chosen button: 1 OK,
/// 2 Cancel (also Escape), 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No, 10 Try Again, 11 Continue,
/// 8 Enter on the Close cross, 103 a click on it.
class CAlertDlg : public CDialogFrame
{
    Q_OBJECT

public:
    CAlertDlg();

    int Show(QWidget* owner, const QString& text, const QString& caption, int style);
    bool Command(int id, int notification = 0) override;
    QString Message() const { return m_message; }

    /// The buttons of a style, left to right.
    static std::vector<DialogButton> ButtonsOf(int style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace installer
