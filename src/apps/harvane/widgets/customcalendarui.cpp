#include "harvane/widgets/customcalendarui.h"

#include "harvane/widgets/calendarday.h"
#include "harvane/widgets/formhelpers.h"
#include "harvane/widgets/monthgrid.h"
#include "harvane/widgets/monthlabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace harvane {
namespace {

constexpr char kContext[] = "CustomCalendarUI";
constexpr QSize kCellSize(17, 17);
constexpr int kWeekRows = 6;
constexpr std::array<const char*, kWeekDays> kDayLetters = {"M", "T", "W", "T", "F", "S", "S"};

QGridLayout* tightGrid(QWidget* owner = nullptr)
{
    auto* grid = owner ? new QGridLayout(owner) : new QGridLayout();
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

template<typename Box>
Box* tightBox()
{
    auto* box = new Box();
    box->setSpacing(0);
    return box;
}

QPushButton* cellButton(QPushButton* button, const QString& name, const QSize& size)
{
    button->setObjectName(name);
    setFixedBounds(button, size);
    setPolicy(button, QSizePolicy::Minimum, QSizePolicy::Minimum);
    return button;
}

void setInitialStates(QPushButton* button)
{
    button->setProperty("hasActions", roleText(kContext, "0"));
    button->setProperty("inMonth", roleText(kContext, "true"));
    button->setProperty("currentDate", roleText(kContext, "false"));
}

} // namespace

void Ui_CustomCalendarUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(144, 150);
    form->setMinimumSize(144, 150);
    form->setMaximumSize(1000, 1000);
    setPolicy(form, QSizePolicy::Minimum, QSizePolicy::Minimum);

    gridLayout = tightGrid(form);
    vboxLayout = tightBox<QVBoxLayout>();

    headerLayout = tightBox<QHBoxLayout>();
    headerLayout->addItem(new QSpacerItem(40, 12, QSizePolicy::Expanding, QSizePolicy::Minimum));
    navigationLayout = tightGrid();
    prev = cellButton(new QPushButton(form), QStringLiteral("prev"), QSize(12, 12));
    navigationLayout->addWidget(prev, 0, 0);
    monthName = new MonthLabel(form);
    monthName->setObjectName(QStringLiteral("monthName"));
    setFixedBounds(monthName, QSize(103, 15));
    setPolicy(monthName, QSizePolicy::Fixed, QSizePolicy::Fixed);
    monthName->setAlignment(Qt::AlignCenter);
    monthName->setMargin(-1);
    navigationLayout->addWidget(monthName, 0, 1);
    next = cellButton(new QPushButton(form), QStringLiteral("next"), QSize(12, 12));
    navigationLayout->addWidget(next, 0, 2);
    headerLayout->addLayout(navigationLayout);
    vboxLayout->addLayout(headerLayout);

    bodyLayout = tightBox<QVBoxLayout>();
    dayNameRow = tightBox<QHBoxLayout>();
    dayNameRow->addItem(new QSpacerItem(17, 17, QSizePolicy::Fixed, QSizePolicy::Minimum));
    dayNameLayout = tightGrid();
    for (int column = 0; column < kWeekDays; ++column) {
        auto* button =
            cellButton(new QPushButton(form), QStringLiteral("dn%1").arg(column), kCellSize);
        dn.append(button);
        dayNameLayout->addWidget(button, 0, column);
    }
    dayNameRow->addLayout(dayNameLayout);
    bodyLayout->addLayout(dayNameRow);

    gridRow = tightBox<QHBoxLayout>();
    weekFrame = new QFrame(form);
    weekFrame->setObjectName(QStringLiteral("weekFrame"));
    setFixedBounds(weekFrame, QSize(17, 102));
    setPolicy(weekFrame, QSizePolicy::Minimum, QSizePolicy::Minimum);
    weekFrame->setFrameShape(QFrame::NoFrame);
    weekFrame->setFrameShadow(QFrame::Plain);
    weekLayout = tightGrid(weekFrame);
    for (int row = 0; row < kWeekRows; ++row) {
        auto* button =
            cellButton(new QPushButton(weekFrame), QStringLiteral("wd_%1").arg(row + 1), kCellSize);
        wd.append(button);
        weekLayout->addWidget(button, row, 0);
    }
    gridRow->addWidget(weekFrame);

    daysFrame = new QFrame(form);
    daysFrame->setObjectName(QStringLiteral("daysFrame"));
    setFixedBounds(daysFrame, QSize(117, 102));
    setPolicy(daysFrame, QSizePolicy::Minimum, QSizePolicy::Minimum);
    daysFrame->setFrameShape(QFrame::NoFrame);
    daysFrame->setFrameShadow(QFrame::Plain);
    daysLayout = tightGrid(daysFrame);
    for (int cell = 0; cell < kMonthGridCells; ++cell) {
        auto* day = new CalendarDay(daysFrame);
        cellButton(day, QStringLiteral("d%1").arg(cell), kCellSize);
        d.append(day);
        daysLayout->addWidget(day, cell / kWeekDays, cell % kWeekDays);
    }
    gridRow->addWidget(daysFrame);
    bodyLayout->addLayout(gridRow);
    vboxLayout->addLayout(bodyLayout);
    gridLayout->addLayout(vboxLayout, 0, 0);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_CustomCalendarUI::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QString());
    form->setProperty("themeRole", roleText(kContext, "calendarc"));
    prev->setText(roleText(kContext, "<"));
    prev->setProperty("themeRole", roleText(kContext, "calendarc.navigationButton"));
    monthName->setElidedText(roleText(kContext, "Month and year"));
    monthName->setProperty("themeRole", roleText(kContext, "calendarc.monthName"));
    next->setText(roleText(kContext, ">"));
    next->setProperty("themeRole", roleText(kContext, "calendarc.navigationButton"));
    for (int column = 0; column < dn.size(); ++column) {
        dn[column]->setText(roleText(kContext, kDayLetters[std::size_t(column)]));
        dn[column]->setProperty("themeRole", roleText(kContext, "calendarc.dayName"));
    }
    for (int row = 0; row < wd.size(); ++row) {
        wd[row]->setText(QString::number(row + 1));
        wd[row]->setProperty("themeRole", roleText(kContext, "calendarc.weekNumber"));
        setInitialStates(wd[row]);
    }
    for (CalendarDay* day : d) {
        day->setText(roleText(kContext, "31"));
        day->setProperty("themeRole", roleText(kContext, "calendarc.day"));
        setInitialStates(day);
    }
}

} // namespace harvane
