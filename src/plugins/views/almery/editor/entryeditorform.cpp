/*
 * Builds the widget tree of the entry editor by hand: the field frame on top, a hidden notice
 * below it and a button bar at the bottom. The dialog owns the widgets through their parents, so
 * the pointers kept in the class are for access. Button texts and signal connections are left to
 * the editor, which must call setupUi before it uses one of the pointers.
 */
#include "almery/editor/entryeditorform.h"

#include "almery/editor/calendaritemframe.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Ui {
namespace {

constexpr QSize kInitialSize(428, 592);
constexpr int kButtonMargin = 6;
constexpr int kButtonSpacing = 3;

// The button has no text yet; its object name is the identifier under which style sheets or
// findChild can reach it.
QPushButton* createButton(QFrame* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

} // namespace

void CEntryEditorClass::setupUi(QDialog* dialog)
{
    dialog->setObjectName("CEntryEditorClass");
    dialog->resize(kInitialSize);
    dialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Leaves the size unrestricted at first; the editor narrows both limits once it knows the
    // height of the fields.
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frameItem = new CCalendarItemFrame(dialog);
    frameItem->setObjectName("frameItem");
    frameItem->setFrameShape(QFrame::StyledPanel);
    frameItem->setFrameShadow(QFrame::Raised);
    verticalLayout->addWidget(frameItem);

    labelPhoneNotice = new QLabel(dialog);
    labelPhoneNotice->setObjectName("labelPhoneNotice");
    labelPhoneNotice->setTextFormat(Qt::PlainText);
    labelPhoneNotice->setWordWrap(true);
    labelPhoneNotice->setContentsMargins(kButtonMargin, kButtonMargin, kButtonMargin,
                                         kButtonMargin);
    // With a fixed vertical policy here and on the button bar, extra height goes to the entry's
    // fields.
    labelPhoneNotice->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Hidden explicitly, because the editor asks isHidden() to decide whether the notice adds to
    // the window height.
    labelPhoneNotice->hide();
    verticalLayout->addWidget(labelPhoneNotice);

    frameButtons = new QFrame(dialog);
    frameButtons->setObjectName("frameButtons");
    frameButtons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frameButtons->setFrameShape(QFrame::StyledPanel);
    frameButtons->setFrameShadow(QFrame::Raised);
    horizontalLayout_2 = new QHBoxLayout(frameButtons);
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setSpacing(kButtonSpacing);
    horizontalLayout_2->setContentsMargins(kButtonMargin, kButtonMargin, kButtonMargin,
                                           kButtonMargin);
    buttonHelp = createButton(frameButtons, "buttonHelp");
    horizontalLayout_2->addWidget(buttonHelp);
    // The expanding spacer keeps Help at the left and pushes Save and Cancel to the right. It is
    // no widget and has no parent; the layout takes ownership of it.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_2->addItem(horizontalSpacer);
    buttonOK = createButton(frameButtons, "buttonOK");
    horizontalLayout_2->addWidget(buttonOK);
    buttonCancel = createButton(frameButtons, "buttonCancel");
    horizontalLayout_2->addWidget(buttonCancel);
    verticalLayout->addWidget(frameButtons);
}

} // namespace Ui
