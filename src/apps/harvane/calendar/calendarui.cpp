#include "harvane/calendar/calendarui.h"

#include "harvane/calendar/mycalendar.h"
#include "harvane/widgets/formhelpers.h"

#include <QGridLayout>
#include <QMetaObject>

namespace harvane {
namespace {

constexpr char kContext[] = "CalendarUI";

} // namespace

void Ui_CalendarUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(150, 143);
    setPolicy(form, QSizePolicy::Preferred, QSizePolicy::Preferred);
    form->setMinimumSize(150, 143);
    form->setMaximumSize(150, QWIDGETSIZE_MAX);
    QFont font(QStringLiteral("MS Shell Dlg 2"), 8);
    font.setKerning(false);
    form->setFont(font);

    gridLayout = new QGridLayout(form);
    gridLayout->setVerticalSpacing(0);
    gridLayout->setContentsMargins(-1, 0, -1, 0);

    almery = new MyCalendar(form);
    almery->setObjectName(QStringLiteral("almery"));
    setPolicy(almery, QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFixedBounds(almery, QSize(130, 143));
    gridLayout->addWidget(almery, 0, 0, 1, 1);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_CalendarUI::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QString());
    form->setProperty("themeRole", roleText(kContext, "calendar"));
}

} // namespace harvane
