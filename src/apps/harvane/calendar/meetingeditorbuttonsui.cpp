/*
 * Lays out three buttons in one row and gives each the properties that name its role. setupUi
 * creates the widgets first and calls retranslateUi last, as that method uses all three pointers
 * without a check.
 */
#include "harvane/calendar/meetingeditorbuttonsui.h"

#include "harvane/widgets/formhelpers.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>

namespace harvane {
namespace {

constexpr char kContext[] = "MeetingEditorButtonsUI";
constexpr QSize kButtonSize(32, 32);

QPushButton* roleButton(QWidget* form, const char* name, Qt::FocusPolicy focus)
{
    auto* button = new QPushButton(form);
    button->setObjectName(QString::fromLatin1(name));
    setFixedBounds(button, kButtonSize);
    button->setFocusPolicy(focus);
    button->setAutoDefault(false);
    return button;
}

// With a Fixed policy the width is exact; with Expanding it is only the preferred width, and the
// gap takes up spare room.
QSpacerItem* gap(int width, QSizePolicy::Policy horizontal)
{
    return new QSpacerItem(width, 20, horizontal, QSizePolicy::Minimum);
}

} // namespace

void Ui_MeetingEditorButtonsUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(362, 34);
    gridLayout = new QGridLayout(form);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(0);
    hboxLayout->addItem(gap(10, QSizePolicy::Fixed));
    // A button with TabFocus is reached by the keyboard but does not take the focus on a click;
    // closeButton, with StrongFocus, does both.
    buttonHelp = roleButton(form, "buttonHelp", Qt::TabFocus);
    setPolicy(buttonHelp, QSizePolicy::Fixed, QSizePolicy::Fixed);
    hboxLayout->addWidget(buttonHelp);
    // Pushes save and close to the right edge. At the form's width of 362 the other items take 131
    // pixels, which leaves 231 for this gap.
    hboxLayout->addItem(gap(40, QSizePolicy::Expanding));
    savebutton = roleButton(form, "savebutton", Qt::TabFocus);
    hboxLayout->addWidget(savebutton);
    hboxLayout->addItem(gap(5, QSizePolicy::Fixed));
    closeButton = roleButton(form, "closeButton", Qt::StrongFocus);
    hboxLayout->addWidget(closeButton);
    hboxLayout->addItem(gap(20, QSizePolicy::Fixed));
    gridLayout->addLayout(hboxLayout, 0, 0);

    retranslateUi(form);
    // Matches slots of the form to its children by object name, so it has to follow the naming of
    // the buttons.
    QMetaObject::connectSlotsByName(form);
}

void Ui_MeetingEditorButtonsUI::retranslateUi(QWidget*)
{
    for (QPushButton* button : {buttonHelp, savebutton, closeButton})
        button->setProperty("themeRole", roleText(kContext, "genericControl"));
    buttonHelp->setProperty("buttonRole", roleText(kContext, "help"));
    // Where no translation is installed, translate() returns the key itself, and the property
    // holds "calendarEditor.save".
    savebutton->setProperty("buttonRole",
                            QCoreApplication::translate(kContext, "calendarEditor.save"));
    closeButton->setProperty("buttonRole",
                             QCoreApplication::translate(kContext, "calendarEditor.close"));
}

} // namespace harvane
