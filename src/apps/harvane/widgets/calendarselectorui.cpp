/*
 * Builds the fixed-size month pop-up in code: a frame fills the form, and inside it a column holds
 * the calendar, a gap, the "Today" button and another gap. `setupUi` has to run first, once per
 * form, because it creates the widgets that `retranslateUi` then dereferences. Texts and theme
 * roles are set only in `retranslateUi`, so it can be called again later without rebuilding the
 * form.
 */
#include "harvane/widgets/calendarselectorui.h"

#include "harvane/widgets/customcalendarwidget.h"
#include "harvane/widgets/formhelpers.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace harvane {
namespace {

constexpr char kContext[] = "CalendarSelectorUI";

QSpacerItem* sideSpacer()
{
    // The expanding policy lets the width shrink below its hint of 40, down to 0. Two spacers at
    // 40 beside the 133 wide calendar would need 213, more than the form's 146.
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The returned row has no parent yet; the caller's `addLayout` takes it over. Equal spacers on
// both sides keep the widget in the middle.
QHBoxLayout* centredRow(QWidget* widget)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addItem(sideSpacer());
    row->addWidget(widget);
    row->addItem(sideSpacer());
    return row;
}

} // namespace

void Ui_CalendarSelectorUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(146, 180);
    setFixedBounds(form, QSize(146, 180));

    gridLayout = new QGridLayout(form);
    gridLayout->setHorizontalSpacing(0);
    gridLayout->setVerticalSpacing(0);
    // A margin of 1 on each side leaves 144 of the form's 146 for the frame.
    gridLayout->setContentsMargins(1, 1, 1, 1);

    frame = new QFrame(form);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frameLayout = new QGridLayout(frame);
    frameLayout->setHorizontalSpacing(0);
    frameLayout->setVerticalSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);

    vboxLayout = new QVBoxLayout();
    vboxLayout->setSpacing(0);
    calendar = new CustomCalendarWidget(frame);
    calendar->setObjectName(QStringLiteral("calendar"));
    setFixedBounds(calendar, QSize(133, 143));
    calendarRow = centredRow(calendar);
    vboxLayout->addLayout(calendarRow);
    vboxLayout->addItem(new QSpacerItem(142, 16, QSizePolicy::Minimum, QSizePolicy::Expanding));
    todayButton = new QPushButton(frame);
    todayButton->setObjectName(QStringLiteral("todayButton"));
    todayRow = centredRow(todayButton);
    vboxLayout->addLayout(todayRow);
    vboxLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    frameLayout->addLayout(vboxLayout, 0, 0);
    gridLayout->addWidget(frame, 0, 0);

    retranslateUi(form);
    // This finds child widgets by object name, so it has to come after the names are set.
    QMetaObject::connectSlotsByName(form);
}

void Ui_CalendarSelectorUI::retranslateUi(QWidget* form)
{
    form->setProperty("themeRole", roleText(kContext, "calendarSelector"));
    frame->setProperty("themeRole", roleText(kContext, "calendarSelector.frame"));
    // The last argument is part of the key by which the translation is looked up: changing its
    // wording loses existing translations.
    todayButton->setText(QCoreApplication::translate("CalendarSelectorUI", "Today",
                                                     "Button text. Select the current date"));
    todayButton->setProperty("themeRole", roleText(kContext, "calendarSelector.todayButton"));
}

} // namespace harvane
