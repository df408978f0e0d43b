#include "harvane/dialogs/frame/rolebutton.h"

#include "styleapi/qell.h"

#include <QPushButton>

namespace harvane::Ui {

QPushButton* roleButton(QWidget* parent, const QString& name, const QString& buttonRole)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty(qell::kThemeRole, u"genericControl"_qs);
    button->setProperty(qell::kButtonRole, buttonRole);
    return button;
}

} // namespace harvane::Ui
