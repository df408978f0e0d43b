#pragma once

#include "flickwell/dialogs/dialog.h"

#include <array>

class QCheckBox;

namespace flickwell {

class CPanelButton;

enum MessageButtonSet { MD_OKONLY, MD_OKCANCEL, MD_OKCANCELIGNORE };
enum MessageButton { MD_OKBUTTON, MD_CANCELBUTTON, MD_IGNOREBUTTON };
/// Closing the dialog without a button is MD_CANCEL, whatever the check box says.
enum MessageAnswer { MD_CANCEL, MD_OK, MD_IGNORE, MD_OKCHECKED, MD_CANCELCHECKED };

/// The program's message box. Its title is always the product's name, never the caption. Texts are
/// shown literally, so a file name may be put into them as it is.
class CMessageDialog : public CDialog
{
    Q_OBJECT

public:
    /// An empty text leaves out the check box, or the second text below it.
    CMessageDialog(int buttonSet, const QString& caption, const QString& message,
                   const QString& checkBoxText = {}, const QString& extraText = {});

    /// Runs a dialog and gives its answer.
    static int showMessage(int buttonSet, const QString& caption, const QString& message,
                           const QString& checkBoxText = {}, const QString& extraText = {},
                           bool checked = false);

    void setButtonToolTip(int button, const QString& toolTip);
    void setCheckState(Qt::CheckState state);
    /// A MessageAnswer, once exec() has returned.
    int answer() const { return m_answer; }

protected slots:
    virtual void OkSlot();
    virtual void CancelSlot();
    virtual void IgnoreSlot();
    void handleLinkActivation(const QString& link);

private:
    QLayout* createButtons(int buttonSet);
    bool isChecked() const;

    int m_answer = MD_CANCEL;
    QLabel* m_message;
    QCheckBox* m_checkBox = nullptr;
    std::array<CPanelButton*, 3> m_buttons{};
};

} // namespace flickwell
