/*
 * Lays out the date-and-time field as one row 24 pixels high: a framed date line with its calendar
 * button, then the editable time list, with fixed gaps around them. `setupUi` creates the widgets,
 * names them, sets the tab order and ends with `retranslateUi`, which needs them to exist. The
 * theme roles and the initial "onset" state are properties, which `ComplexDate` later changes for
 * the open pop-up.
 */
#include "harvane/widgets/complexdateui.h"

#include "harvane/widgets/customeditablecombo.h"
#include "harvane/widgets/formhelpers.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>

namespace harvane {
namespace {

constexpr char kContext[] = "ComplexDateUI";

QSpacerItem* fixedSpacer(int width)
{
    // A fixed width neither grows nor shrinks, so spare room goes to the time list instead of the
    // gaps.
    return new QSpacerItem(width, 22, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QGridLayout* tightGrid(QWidget* owner)
{
    // Passing the owner installs the grid as its layout at once; an owner can have only one.
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

} // namespace

void Ui_ComplexDateUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(290, 24);
    setPolicy(form, QSizePolicy::Preferred, QSizePolicy::Preferred);
    form->setMinimumHeight(24);
    form->setMaximumHeight(24);
    form->setFont(QFont());
    form->setFocusPolicy(Qt::StrongFocus);
    form->setContextMenuPolicy(Qt::NoContextMenu);
    form->setAutoFillBackground(true);

    gridLayout = tightGrid(form);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(0);
    hboxLayout->addItem(fixedSpacer(30));

    calendarComboFrame = new QFrame(form);
    calendarComboFrame->setObjectName(QStringLiteral("calendarComboFrame"));
    setPolicy(calendarComboFrame, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // At the form's initial width of 290, the gaps of 30, 10 and 10 and this frame's 110 leave 130
    // for the time list.
    setFixedBounds(calendarComboFrame, QSize(110, 22));
    calendarComboFrame->setFrameShape(QFrame::StyledPanel);
    calendarComboFrame->setFrameShadow(QFrame::Raised);
    frameLayout = tightGrid(calendarComboFrame);
    date = new QLineEdit(calendarComboFrame);
    date->setObjectName(QStringLiteral("date"));
    date->setMinimumHeight(20);
    date->setMaximumHeight(20);
    frameLayout->addWidget(date, 0, 0);
    calButton = new QPushButton(calendarComboFrame);
    calButton->setObjectName(QStringLiteral("calButton"));
    setPolicy(calButton, QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedBounds(calButton, QSize(20, 20));
    // Without focus on the button, a click on it leaves the keyboard focus where it was.
    calButton->setFocusPolicy(Qt::NoFocus);
    frameLayout->addWidget(calButton, 0, 1);
    hboxLayout->addWidget(calendarComboFrame);
    hboxLayout->addItem(fixedSpacer(10));

    hour = new CustomEditableCombo(form);
    hour->setObjectName(QStringLiteral("hour"));
    hour->setMinimumHeight(20);
    hour->setMaximumHeight(20);
    hour->setFocusPolicy(Qt::StrongFocus);
    hour->setAutoFillBackground(false);
    // This creates the line edit that `ComplexDate` connects to; a list that is not editable has
    // none.
    hour->setEditable(true);
    // Typed times such as 09:10 do not become entries, so the list keeps its 48 half hours and
    // their positions.
    hour->setInsertPolicy(QComboBox::NoInsert);
    hboxLayout->addWidget(hour);
    hboxLayout->addItem(fixedSpacer(10));
    gridLayout->addLayout(hboxLayout, 0, 0);

    // Both widgets must already belong to the same window for the order to take effect, so this
    // follows their creation.
    QWidget::setTabOrder(date, hour);
    QWidget::setTabOrder(hour, calButton);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_ComplexDateUI::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QString());
    calendarComboFrame->setProperty("themeRole", roleText(kContext, "calendarCombo"));
    // Calling this again resets the frame and the button to the closed look, even while the pop-up
    // is shown.
    calendarComboFrame->setProperty("onset", roleText(kContext, "false"));
    date->setProperty("themeRole", roleText(kContext, "dateEdit"));
    calButton->setProperty("themeRole", roleText(kContext, "calChooser"));
    calButton->setProperty("onset", roleText(kContext, "false"));
    hour->setProperty("themeRole", roleText(kContext, "genericControl"));
    hour->setProperty("specControl", roleText(kContext, "complexDate.combo"));
}

} // namespace harvane
