/*
 * Builds a modal message box with one to three buttons, an optional check box and optional extra
 * text, and turns the button pressed into an answer code. showMessage() makes the box on the
 * stack, runs it and reads the answer once exec() has returned. For that to work, each button's
 * slot stores m_answer before it closes the box. The check box exists only if it was given a text,
 * so code that uses it tests the pointer first.
 */
#include "flickwell/dialogs/messagedialog.h"

#include "flickwell/dialogs/formparts.h"
#include "flickwell/theme/themehelper.h"
#include "platform/outwardactions.h"

#include <QBoxLayout>
#include <QCheckBox>

namespace flickwell {

namespace {

constexpr QSize kButtonSize(53, 38);

// The stretch shares out spare height: the message and the extra text get 1 each, while the check
// box gets 0 and keeps its own height.
void addIndentedRow(QVBoxLayout* layout, QWidget* widget, int stretch)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(40, 5, 20, 0);
    row->addWidget(widget);
    layout->addLayout(row, stretch);
}

} // namespace

CMessageDialog::CMessageDialog(int buttonSet, const QString&, const QString& message,
                               const QString& checkBoxText, const QString& extraText)
    : CDialog(QObject::tr("Kavrel Flickwell"))
    , m_message(createTextLabel(message))
{
    setBottomPanelStyle(SmallBottomPanel);
    setDialogIcon(CThemeHelper::pixmap(CTheme::ApplicationIcon, CTheme::Small));

    m_message->setObjectName("messageLabel");
    m_message->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_message, &QLabel::linkActivated, this, &CMessageDialog::handleLinkActivation);

    auto* contents = new QVBoxLayout(contentsFrame());
    contents->setContentsMargins(4, 4, 4, 6);
    contents->setSpacing(0);
    addIndentedRow(contents, m_message, 1);
    if (!checkBoxText.isEmpty()) {
        m_checkBox = new QCheckBox(checkBoxText);
        addIndentedRow(contents, m_checkBox, 0);
    }
    if (!extraText.isEmpty())
        addIndentedRow(contents, createTextLabel(extraText), 1);
    contents->addSpacing(18);
    contents->addLayout(createButtons(buttonSet));
    // Possible only after createButtons(); the Ok button is there for every button set.
    m_buttons[MD_OKBUTTON]->setFocus();

    const QSize least = CThemeHelper::pixmap(CTheme::WarningDialog, CTheme::Background)
                            .size()
                            .expandedTo(minimumSizeHint());
    // Wrapped text may need more height than the hint says. With a picture of 300 by 150 and a
    // hint of 260 by 180, least is 300 by 180; if the text needs 210 at width 300, the minimum
    // height becomes 210. Without a height that depends on width, Qt returns -1 and least stays.
    setMinimumSize(least.width(), std::max(least.height(), heightForWidth(least.width())));
}

QLayout* CMessageDialog::createButtons(int buttonSet)
{
    auto* row = new QHBoxLayout;
    const auto add = [&](MessageButton index, const char* name, const QString& text, int icon,
                         auto slot) {
        m_buttons[index] = createIconButton(name, text, icon);
        m_buttons[index]->setFixedSize(kButtonSize);
        connect(m_buttons[index], &QToolButton::clicked, this, slot);
        row->addWidget(m_buttons[index]);
    };

    // This stretch and the one at the end keep the buttons centred.
    row->addStretch(1);
    add(MD_OKBUTTON, "okButton", tr("Ok"), CTheme::OkIcon, &CMessageDialog::OkSlot);
    // A set with Ignore has Cancel as well; an unknown value gives Ok alone.
    if (buttonSet == MD_OKCANCEL || buttonSet == MD_OKCANCELIGNORE)
        add(MD_CANCELBUTTON, "cancelButton", tr("Cancel"), CTheme::CancelIcon,
            &CMessageDialog::CancelSlot);
    if (buttonSet == MD_OKCANCELIGNORE)
        add(MD_IGNOREBUTTON, "ignoreButton", tr("Ignore"), CTheme::CancelIcon,
            &CMessageDialog::IgnoreSlot);
    row->addStretch(1);
    return row;
}

int CMessageDialog::showMessage(int buttonSet, const QString& caption, const QString& message,
                                const QString& checkBoxText, const QString& extraText, bool checked)
{
    CMessageDialog dialog(buttonSet, caption, message, checkBoxText, extraText);
    // Has no effect without a check box text, and the answer is then one of the unchecked codes.
    if (checked)
        dialog.setCheckState(Qt::Checked);
    dialog.exec();
    return dialog.answer();
}

void CMessageDialog::setButtonToolTip(int button, const QString& toolTip)
{
    // A button outside the chosen set is passed over.
    if (button >= 0 && button < std::ssize(m_buttons) && m_buttons[button])
        m_buttons[button]->setToolTip(toolTip);
}

void CMessageDialog::setCheckState(Qt::CheckState state)
{
    if (m_checkBox)
        m_checkBox->setCheckState(state);
}

bool CMessageDialog::isChecked() const
{
    return m_checkBox && m_checkBox->isChecked();
}

void CMessageDialog::OkSlot()
{
    // Stored first, because accept() ends the exec() after which the answer is read.
    m_answer = isChecked() ? MD_OKCHECKED : MD_OK;
    accept();
}

void CMessageDialog::CancelSlot()
{
    m_answer = isChecked() ? MD_CANCELCHECKED : MD_CANCEL;
    close();
}

void CMessageDialog::IgnoreSlot()
{
    // Ignore has a single code, whatever the check box shows.
    m_answer = MD_IGNORE;
    close();
}

void CMessageDialog::handleLinkActivation(const QString& link)
{
    platform::outwardActions().open(QUrl(link));
}

} // namespace flickwell
