#include "harvane/widgets/formhelpers.h"

#include <QWidget>

namespace harvane {

void setFixedBounds(QWidget* widget, const QSize& size)
{
    widget->setMinimumSize(size);
    widget->setMaximumSize(size);
}

void setPolicy(QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

void nameForm(QWidget* form, const char* name)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(name));
}

} // namespace harvane
