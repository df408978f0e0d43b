/*
 * Builds the calendar form in code: a title bar, a stack of view pages above a blank placeholder,
 * and a bar of command buttons. setupUi puts one vertical layout on the form and the three setup
 * methods append their parts to it, so their call order is the order on screen from top to bottom.
 * The helpers that create buttons and pages rely on members such as frame, frame_2 and
 * stackedWidget, which the calling setup method has to fill first. Texts start out blank and are
 * left to the caller.
 */
#include "almery/shell/almeryform.h"

#include "almery/shell/blankwidget.h"
#include "almery/shell/calendarlistview.h"
#include "almery/shell/calendarsearchlineedit.h"
#include "almery/widgets/almeryclient.h"
#include "corbane/dialogs/formparts.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize kFormSize(394, 391);
constexpr QSize kViewButtonSize(34, 34);
constexpr QSize kViewButtonIconSize(30, 30);
constexpr QSize kCommandIconSize(24, 24);
constexpr int kSearchMaximumWidth = 200;
constexpr QSize kClearButtonMaximum(20, 20);

// Keeps the widget's height-for-width flag, which a newly built policy would reset to false. The
// flag is read while the widget still has its old policy, so this has to happen before
// setSizePolicy replaces it.
QSizePolicy fixedPolicyFor(const QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    return policy;
}

void applyFixedPolicy(QWidget* widget)
{
    widget->setSizePolicy(fixedPolicyFor(widget));
}

} // namespace

// Meant to run once, on a form without a layout: Qt does not install a second layout on the same
// widget, and a second run would build the widgets again.
void Ui_Almery::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName("Almery");
    form->resize(kFormSize);

    vboxLayout = new QVBoxLayout(form);
    vboxLayout->setObjectName("vboxLayout");
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);

    setupTitleBar(form);
    setupPages(form);
    setupCommandBar(form);

    // Has to wait for the three parts above, because it uses buttons and labels from both the
    // title bar and the command bar.
    retranslateUi(form);
    stackedWidget->setCurrentIndex(ListPage);
    // Connects slots of the form whose names follow the pattern on_object_signal to the children
    // by object name, so it comes last, when the children exist and carry their names.
    QMetaObject::connectSlotsByName(form);
}

void Ui_Almery::setupTitleBar(QWidget* form)
{
    frame = new QFrame(form);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    hboxLayout = new QHBoxLayout(frame);
    hboxLayout->setObjectName("hboxLayout");
    hboxLayout->setSpacing(1);
    hboxLayout->setContentsMargins(1, 1, 1, 1);

    labelTitle = new QLabel(frame);
    labelTitle->setObjectName("labelTitle");
    hboxLayout->addWidget(labelTitle);
    // The spacer takes the spare width, which keeps the title at the left edge and pushes the view
    // buttons and the search to the right. 628 is only its preferred width; it shrinks in a
    // narrower form.
    titleSpacer = new QSpacerItem(628, 16, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout->addItem(titleSpacer);

    buttonMonthView = createViewButton("buttonMonthView");
    buttonWeekView = createViewButton("buttonWeekView");
    buttonDayView = createViewButton("buttonDayView");
    buttonListView = createViewButton("buttonListView");
    searchSpacer = new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    hboxLayout->addItem(searchSpacer);

    labelSearch = new QLabel(frame);
    labelSearch->setObjectName("labelSearch");
    hboxLayout->addWidget(labelSearch);

    editSearch = new CCalendarSearchLineEdit(frame);
    editSearch->setObjectName("editSearch");
    applyFixedPolicy(editSearch);
    // With the fixed policy the field takes the width of its size hint, cut to 200 at most.
    // QWIDGETSIZE_MAX leaves the height without a limit.
    editSearch->setMaximumSize(kSearchMaximumWidth, QWIDGETSIZE_MAX);
    hboxLayout->addWidget(editSearch);

    buttonClearSearch = new QPushButton(frame);
    buttonClearSearch->setObjectName("buttonClearSearch");
    applyFixedPolicy(buttonClearSearch);
    buttonClearSearch->setMaximumSize(kClearButtonMaximum);
    hboxLayout->addWidget(buttonClearSearch);

    vboxLayout->addWidget(frame);
}

// Adds the button to hboxLayout itself, so the order of the calls in setupTitleBar is the order
// from left to right: month, week, day, list.
QPushButton* Ui_Almery::createViewButton(const char* name)
{
    auto* button = new QPushButton(frame);
    button->setObjectName(name);
    applyFixedPolicy(button);
    // Equal minimum and maximum sizes pin the button to 34 by 34, which leaves 2 pixels around the
    // 30 by 30 icon on each side.
    button->setMinimumSize(kViewButtonSize);
    button->setMaximumSize(kViewButtonSize);
    button->setIconSize(kViewButtonIconSize);
    hboxLayout->addWidget(button);
    return button;
}

// The order in which the pages join the stack gives them their index and has to match the Page
// enum: list 0, month 1, week 2, day 3. A page inserted in between would shift those after it, and
// setCurrentIndex would show the wrong one.
void Ui_Almery::setupPages(QWidget* form)
{
    vboxLayout1 = new QVBoxLayout();
    vboxLayout1->setObjectName("vboxLayout1");
    vboxLayout1->setSpacing(0);
    // A margin of -1 counts as unset. Qt takes the style's margin for an unset side only in a
    // widget's top layout; in a nested layout like this one it becomes 0.
    vboxLayout1->setContentsMargins(-1, 0, -1, -1);

    stackedWidget = new QStackedWidget(form);
    stackedWidget->setObjectName("stackedWidget");

    // Created without a parent, since adding the page to the stack makes the stack its owner. The
    // pages from addClientPage work the same way.
    list_view_page = new QWidget();
    list_view_page->setObjectName("list_view_page");
    gridLayout = new QGridLayout(list_view_page);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    listView = new CCalendarListView(list_view_page);
    listView->setObjectName("listView");
    gridLayout->addWidget(listView, 0, 0, 1, 1);
    stackedWidget->addWidget(list_view_page);

    monthView = addClientPage("month_view_page", "gridLayout1", "monthView", &gridLayout1,
                              &month_view_page);
    weekView =
        addClientPage("week_view_page", "gridLayout2", "weekView", &gridLayout2, &week_view_page);
    dayView =
        addClientPage("day_view_page", "gridLayout3", "dayView", &gridLayout3, &day_view_page);
    vboxLayout1->addWidget(stackedWidget);

    // The placeholder lies beside the stack in the layout instead of being one of its pages, so
    // that the two can be shown and hidden separately.
    blankWidget = new CBlankWidget(form);
    blankWidget->setObjectName("blankWidget");
    QSizePolicy blankPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    blankPolicy.setHeightForWidth(blankWidget->sizePolicy().hasHeightForWidth());
    blankWidget->setSizePolicy(blankPolicy);
    vboxLayout1->addWidget(blankWidget);

    vboxLayout->addLayout(vboxLayout1);
}

// Builds a page whose grid holds a single client. The client is the return value, while the page
// and its layout go out through the two addresses, which must not be null. For the week page this
// fills week_view_page and gridLayout2, and the result goes to weekView.
CAlmeryClient* Ui_Almery::addClientPage(const char* pageName, const char* layoutName,
                                        const char* clientName, QGridLayout** layout,
                                        QWidget** page)
{
    *page = new QWidget();
    (*page)->setObjectName(pageName);
    *layout = new QGridLayout(*page);
    (*layout)->setObjectName(layoutName);
    (*layout)->setSpacing(0);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    auto* client = new CAlmeryClient(*page);
    client->setObjectName(clientName);
    (*layout)->addWidget(client, 0, 0, 1, 1);
    stackedWidget->addWidget(*page);
    return client;
}

// The buttons form two inner rows with an expanding spacer between them: help, refresh and new
// stay at the left, edit and delete at the right.
void Ui_Almery::setupCommandBar(QWidget* form)
{
    frame_2 = new QFrame(form);
    frame_2->setObjectName("frame_2");
    frame_2->setFrameShape(QFrame::StyledPanel);
    frame_2->setFrameShadow(QFrame::Raised);
    hboxLayout1 = new QHBoxLayout(frame_2);
    hboxLayout1->setObjectName("hboxLayout1");
    hboxLayout1->setSpacing(6);
    hboxLayout1->setContentsMargins(9, 9, 9, 9);

    hboxLayout2 = new QHBoxLayout();
    hboxLayout2->setObjectName("hboxLayout2");
    hboxLayout2->setSpacing(6);
    hboxLayout2->setContentsMargins(0, 0, 0, 0);
    buttonHelp = createCommandButton("buttonHelp");
    hboxLayout2->addWidget(buttonHelp);
    line_6 = corbane::formparts::verticalLine(frame_2, "line_6");
    hboxLayout2->addWidget(line_6);
    buttonRefresh = createCommandButton("buttonRefresh");
    hboxLayout2->addWidget(buttonRefresh);
    line_3 = corbane::formparts::verticalLine(frame_2, "line_3");
    hboxLayout2->addWidget(line_3);
    buttonNew = new QPushButton(frame_2);
    buttonNew->setObjectName("buttonNew");
    buttonNew->setIconSize(kCommandIconSize);
    hboxLayout2->addWidget(buttonNew);
    hboxLayout1->addLayout(hboxLayout2);

    commandSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout1->addItem(commandSpacer);

    hboxLayout3 = new QHBoxLayout();
    hboxLayout3->setObjectName("hboxLayout3");
    hboxLayout3->setSpacing(6);
    hboxLayout3->setContentsMargins(0, 0, 0, 0);
    buttonEdit = createCommandButton("buttonEdit");
    // In a dialog, the default button is the one that the Enter key presses.
    buttonEdit->setDefault(true);
    hboxLayout3->addWidget(buttonEdit);
    line_4 = corbane::formparts::verticalLine(frame_2, "line_4");
    hboxLayout3->addWidget(line_4);
    buttonDelete = createCommandButton("buttonDelete");
    hboxLayout3->addWidget(buttonDelete);
    hboxLayout1->addLayout(hboxLayout3);

    vboxLayout->addWidget(frame_2);
}

// Leaves the placing to the caller, unlike createViewButton, because these buttons go into two
// different rows. Bounds from 0 to QWIDGETSIZE_MAX mean no limit, so the layout and the button's
// content decide the size.
QPushButton* Ui_Almery::createCommandButton(const char* name)
{
    auto* button = new QPushButton(frame_2);
    button->setObjectName(name);
    button->setMinimumSize(0, 0);
    button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    button->setIconSize(kCommandIconSize);
    return button;
}

// Blanks the captions, so texts set earlier are lost and have to be filled in again after each
// call.
void Ui_Almery::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QString());
    labelTitle->setText(QString());
    for (QPushButton* button : {buttonMonthView, buttonWeekView, buttonDayView, buttonListView}) {
        button->setText(QString());
        // Without a translation, translate returns the source text, so the role is the string
        // calendarButton. In the same way, selected below holds the text 0, not a number or a
        // bool.
        button->setProperty("themeRole", QCoreApplication::translate("Almery", "calendarButton",
                                                                     "Do not translate"));
        button->setProperty("selected",
                            QCoreApplication::translate("Almery", "0", "Do not translate"));
    }
    for (QLabel* label : {labelSearch})
        label->setText(QString());
    for (QPushButton* button : {buttonClearSearch, buttonHelp, buttonRefresh, buttonNew})
        button->setText(QString());
    for (QPushButton* button : {buttonEdit, buttonDelete}) {
        button->setToolTip(QString());
        button->setText(QString());
    }
}
