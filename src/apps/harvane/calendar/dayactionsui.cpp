#include "harvane/calendar/dayactionsui.h"

#include "harvane/calendar/actionslist.h"
#include "harvane/widgets/formhelpers.h"

#include <QMetaObject>

namespace harvane {
namespace {

constexpr char kContext[] = "DayActionsUI";

} // namespace

void Ui_DayActionsUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(132, 72);
    setPolicy(form, QSizePolicy::Fixed, QSizePolicy::Fixed);

    myList = new ActionsList(form);
    myList->setObjectName(QStringLiteral("myList"));
    myList->setGeometry(0, 0, 130, 70);
    setPolicy(myList, QSizePolicy::Fixed, QSizePolicy::Fixed);
    myList->setFocusPolicy(Qt::NoFocus);
    myList->setFrameShape(QFrame::NoFrame);
    myList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    myList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    myList->setAutoScroll(false);
    myList->setSelectionMode(QAbstractItemView::NoSelection);
    myList->setResizeMode(QListView::Adjust);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_DayActionsUI::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QString());
    form->setProperty("themeRole", roleText(kContext, "actionsTip"));
    myList->setProperty("themeRole", roleText(kContext, "actionsTip.list"));
}

} // namespace harvane
