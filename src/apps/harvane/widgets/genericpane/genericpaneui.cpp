#include "harvane/widgets/genericpane/genericpaneui.h"

#include "harvane/widgets/formhelpers.h"
#include "harvane/widgets/genericpane/genericpanesizegrip.h"

#include <QMetaObject>

namespace harvane {
namespace {

constexpr char kContext[] = "QellGenericPaneUI";

} // namespace

void Ui_QellGenericPaneUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(150, 229);
    setPolicy(form, QSizePolicy::Fixed, QSizePolicy::Preferred);
    form->setMinimumSize(150, 15);
    form->setMaximumSize(150, 229);
    QFont font;
    font.setPointSize(7);
    form->setFont(font);

    sizegrip = new QellGenericPaneSizeGrip(form);
    sizegrip->setObjectName(QStringLiteral("sizegrip"));
    sizegrip->setGeometry(2, -1, 150, 16);
    setPolicy(sizegrip, QSizePolicy::Preferred, QSizePolicy::Fixed);
    sizegrip->setMinimumSize(150, 15);

    content = new QWidget(form);
    content->setObjectName(QStringLiteral("content"));
    content->setGeometry(2, 15, 150, 145);
    setPolicy(content, QSizePolicy::Fixed, QSizePolicy::Preferred);
    content->setMinimumSize(150, 145);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_QellGenericPaneUI::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QString());
    form->setProperty("themeRole", roleText(kContext, "genericPane"));
}

} // namespace harvane
