#include "harvane/widgets/separator.h"

#include "styleapi/qell.h"

#include <QPainter>
#include <QStyleOption>

namespace harvane {

void QellSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawControl(qell::CE_SeparatorShadow, &option, &painter, this);
}

} // namespace harvane
