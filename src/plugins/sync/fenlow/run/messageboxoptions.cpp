/*
 * Shows a modal message box with an optional check box and a Help button, and turns the pressed
 * button into one of the header's answer numbers. The call blocks in `exec` until the box closes,
 * and only then reads the check box and the button.
 */
#include "messageboxoptions.h"

#include "platform/help.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace fenlow {
namespace {

const QString kHelpBook = u"Quenlo2_eng"_qs;

} // namespace

int ShowMessageBoxOptions(std::int32_t, const QString& caption, const QString& text,
                          const QString& checkText, int style, bool* checked, int helpTopic)
{
    QMessageBox box;
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(style == kStyleYesNo ? QMessageBox::Question : QMessageBox::Information);
    if (style == kStyleYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter alone must not confirm the question.
        box.setDefaultButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // The button's built-in connection would close the box, so it is cut before the help handler
    // is attached.
    QPushButton* help = box.addButton(QMessageBox::Help);
    // Help opens its topic and leaves the question open.
    help->disconnect();
    QObject::connect(help, &QPushButton::clicked, &box,
                     [helpTopic] { platform::showHelp(kHelpBook, helpTopic); });

    // Stays null without a text, and the caller's `checked` then keeps its value. Once set, the
    // box owns it.
    QCheckBox* check = nullptr;
    if (!checkText.isEmpty()) {
        check = new QCheckBox(checkText);
        box.setCheckBox(check);
    }
    box.exec();
    if (checked && check)
        *checked = check->isChecked();

    const QAbstractButton* pressed = box.clickedButton();
    if (pressed == box.button(QMessageBox::Yes))
        return kAnswerYes;
    if (pressed == box.button(QMessageBox::Ok))
        return kAnswerOk;
    return style == kStyleYesNo ? kAnswerNo : kAnswerOk;
}

} // namespace fenlow
