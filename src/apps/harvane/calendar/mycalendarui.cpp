/*
 * Builds the fixed-size form of a month: four nested grids and two separators hold the navigation
 * row, the day names and 42 day buttons. setupUi creates the widgets and lays them out, then calls
 * retranslateUi, which gives them placeholder texts and the properties that style rules select by.
 * The real month has to be filled in afterwards.
 */
#include "harvane/calendar/mycalendarui.h"

#include "harvane/widgets/formhelpers.h"
#include "harvane/widgets/monthgrid.h"
#include "harvane/widgets/monthlabel.h"
#include "harvane/widgets/separator.h"

#include <QGridLayout>
#include <QMetaObject>
#include <QPushButton>

#include <array>

namespace harvane {
namespace {

constexpr char kContext[] = "MyCalendarUI";
constexpr QSize kCellSize(17, 17);
constexpr QSize kSeparatorSize(130, 3);
constexpr std::array<const char*, kWeekDays> kDayLetters = {"M", "T", "W", "T", "F", "S", "S"};

// These grids have no parent because addLayout later hands them to the outer grid. Constructed
// with the form, each would try to become its top layout, and a widget can have only one.
QGridLayout* gridWithoutParent()
{
    auto* grid = new QGridLayout();
    grid->setSpacing(0);
    return grid;
}

// Returns the pointer with its own type, so that creating, naming and sizing a widget fit into one
// assignment.
template<typename Widget>
Widget* formWidget(Widget* widget, const QString& name, const QSize& size)
{
    widget->setObjectName(name);
    setPolicy(widget, QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFixedBounds(widget, size);
    return widget;
}

QPushButton* plainButton(QWidget* form, const QString& name, const QSize& size)
{
    QPushButton* button = formWidget(new QPushButton(form), name, size);
    // A default QFont carries no settings of its own, so the button goes on following the font it
    // inherits.
    button->setFont(QFont());
    return button;
}

} // namespace

// Must run once per object: a second run would append to dn and d again, and retranslateUi would
// then index past the seven day letters.
void Ui_MyCalendarUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(130, 143);
    setPolicy(form, QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFixedBounds(form, QSize(130, 143));

    gridLayout = new QGridLayout(form);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout1 = gridWithoutParent();
    gridLayout2 = gridWithoutParent();
    gridLayout3 = gridWithoutParent();
    // -1 stands for the default margin, which is 0 for a layout nested in another; only the top is
    // set explicitly.
    gridLayout3->setContentsMargins(-1, 0, -1, -1);

    prev = plainButton(form, QStringLiteral("prev"), QSize(12, 12));
    gridLayout1->addWidget(prev, 0, 0);
    monthName = formWidget(new MonthLabel(form), QStringLiteral("monthName"), QSize(103, 15));
    // Replaces the Minimum policy that formWidget has just set.
    setPolicy(monthName, QSizePolicy::Fixed, QSizePolicy::Fixed);
    monthName->setAlignment(Qt::AlignCenter);
    monthName->setMargin(-1);
    monthName->setFont(QFont());
    gridLayout1->addWidget(monthName, 0, 1);
    next = plainButton(form, QStringLiteral("next"), QSize(12, 12));
    gridLayout1->addWidget(next, 0, 2);

    for (int column = 0; column < kWeekDays; ++column) {
        QPushButton* button = plainButton(form, QStringLiteral("dn%1").arg(column), kCellSize);
        // Appended in column order, so a position in dn is the column; callers rely on that to
        // place the headings.
        dn.append(button);
        gridLayout2->addWidget(button, 0, column);
    }
    separator1 = formWidget(new QellSeparator(form), QStringLiteral("separator1"), kSeparatorSize);
    // The position in d is the cell number throughout: cell 16 is named "d16" and lies in row 2,
    // column 2.
    for (int cell = 0; cell < kMonthGridCells; ++cell) {
        QPushButton* button = plainButton(form, QStringLiteral("d%1").arg(cell), kCellSize);
        d.append(button);
        gridLayout3->addWidget(button, cell / kWeekDays, cell % kWeekDays);
    }
    d[7]->setEnabled(true);
    d[7]->setFocusPolicy(Qt::StrongFocus);
    separator2 = formWidget(new QellSeparator(form), QStringLiteral("separator2"), kSeparatorSize);

    gridLayout->addLayout(gridLayout1, 0, 0, 1, 1);
    gridLayout->addLayout(gridLayout2, 1, 0, 1, 1);
    gridLayout->addWidget(separator1, 2, 0, 1, 1);
    gridLayout->addLayout(gridLayout3, 3, 0, 1, 1);
    gridLayout->addWidget(separator2, 4, 0, 1, 1);

    // Comes after the loops because it walks dn and d, which have to be full by then.
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

// Overwrites the caption, day numbers and marks with placeholders, so a month already on show has
// to be filled again after a call.
void Ui_MyCalendarUI::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QString());
    form->setProperty("themeRole", roleText(kContext, "calendar"));
    prev->setText(roleText(kContext, "<"));
    prev->setProperty("themeRole", roleText(kContext, "calendar.navigationButton"));
    monthName->setElidedText(roleText(kContext, "Month and year"));
    monthName->setProperty("themeRole", roleText(kContext, "calendar.monthName"));
    next->setText(roleText(kContext, ">"));
    next->setProperty("themeRole", roleText(kContext, "calendar.navigationButton"));
    for (int column = 0; column < dn.size(); ++column) {
        dn[column]->setText(roleText(kContext, kDayLetters[std::size_t(column)]));
        dn[column]->setProperty("themeRole", roleText(kContext, "calendar.dayName"));
    }
    separator1->setProperty("themeRole", QString());
    separator2->setProperty("themeRole", QString());
    for (QPushButton* day : std::as_const(d)) {
        day->setText(roleText(kContext, "31"));
        day->setProperty("themeRole", roleText(kContext, "calendar.day"));
        // The states are texts, not booleans, and code that reads them compares with strings such
        // as "true".
        day->setProperty("hasActions", roleText(kContext, "0"));
        day->setProperty("inMonth", roleText(kContext, "true"));
        day->setProperty("currentDate", roleText(kContext, "false"));
    }
}

} // namespace harvane
