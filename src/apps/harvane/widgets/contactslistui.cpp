#include "harvane/widgets/contactslistui.h"

#include "harvane/widgets/formhelpers.h"

#include <QGridLayout>
#include <QListWidget>
#include <QMetaObject>

namespace harvane {
namespace {

constexpr char kContext[] = "ContactsListUI";

} // namespace

void Ui_ContactsListUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(177, 196);
    gridLayout = new QGridLayout(form);
    gridLayout->setHorizontalSpacing(2);
    gridLayout->setVerticalSpacing(2);
    gridLayout->setContentsMargins(2, 2, 2, 2);

    list = new QListWidget(form);
    list->setObjectName(QStringLiteral("list"));
    list->setFocusPolicy(Qt::WheelFocus);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTabKeyNavigation(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setModelColumn(0);
    list->setSelectionRectVisible(true);
    gridLayout->addWidget(list, 0, 0);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_ContactsListUI::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("ContactsListUI", "Form"));
    form->setProperty("themeRole", roleText(kContext, "contactsList"));
    list->setProperty("themeRole", roleText(kContext, "contactsList.list"));
}

} // namespace harvane
