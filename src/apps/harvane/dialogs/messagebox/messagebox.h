#pragma once

#include "harvane/dialogs/frame/dialogbase.h"
#include "harvane/dialogs/messagebox/messageboxforms.h"

namespace harvane {

/// The launcher's message box: a rich-text message with links, an optional check box and up to
/// six buttons. `exec()` says whether it was accepted; `clickedButton` says which button closed
/// it (0 when none did). Tied to a phone, it closes as cancelled when that phone goes. The first
/// button of the row that is shown is the default one and has the focus when the box opens, so
/// that Return answers with it.
class QellMessageBox : public QellDialogBase,
                       public Ui::QellMessageBoxClass,
                       public Ui::QellMessageBoxButtonClass
{
    Q_OBJECT

public:
    /// One bit each, for `clickedButton` and the mask of `setButtons`.
    enum ButtonCode {
        ButtonOK = 1,
        ButtonCancel = 2,
        ButtonYes = 4,
        ButtonNo = 8,
        ButtonYesToAll = 16,
        ButtonNoToAll = 32,
    };

    explicit QellMessageBox(QWidget* parent);
    ~QellMessageBox() override;

    /// Shows the message, rich text: callers escape what comes from a phone or a server. The box
    /// widens to its widest word, up to its maximum width; a wider word is elided.
    void setText(const QString& text);
    /// Shows exactly the buttons whose codes are set in `mask`.
    void setButtons(int mask);
    void setCheckBoxText(const QString& text);
    void setAcceptToolTip(const QString& tip);
    /// The phone whose disconnection, announced to `dophoneDisconnected`, cancels the box.
    void setPhoneSerial(const QString& serial);

    int clickedButton = 0;
    QString phoneSerial;

public slots:
    /// Cancels the box when `serial` is its phone's; other phones are ignored.
    void dophoneDisconnected(const QString& serial);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void buttonOKClicked();
    void buttonCancelClicked();
    void buttonYesClicked();
    void buttonNoClicked();
    void buttonYesToAllClicked();
    void buttonNoToAllClicked();
    void doLink(const QString& link);

private:
    void connectButtons();
    void setButtonToolTips();
    void focusFirstButton();
    void closeBy(ButtonCode code);
};

} // namespace harvane
