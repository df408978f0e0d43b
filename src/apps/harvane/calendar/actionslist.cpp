#include "harvane/calendar/actionslist.h"

#include "harvane/base/util.h"

#include <QApplication>
#include <QFontMetrics>

namespace harvane {
namespace {

constexpr int kExtraWidth = 31;
constexpr int kExtraHeight = 3;
constexpr int kRowGap = 1;

} // namespace

ActionsList::ActionsList(QWidget* parent)
    : QListWidget(parent)
{
    setResizeMode(QListView::Adjust);
}

void ActionsList::addLine(const QString& text, int index)
{
    auto* item = new QListWidgetItem(text, this);
    if (index == -1) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        item->setFont(bold);
    }
}

QSize ActionsList::contentSize() const
{
    QFont font = QApplication::font();
    if (count() > 0) {
        const QVariant own = item(0)->data(Qt::FontRole);
        if (own.isValid())
            font = own.value<QFont>();
        if (QellUtil::currentLanguage().startsWith(QLatin1String("chi")) && font.pointSize() > 0)
            font.setPointSize(font.pointSize() + 1);
    }
    const QFontMetrics metrics(font);
    int width = 0;
    int height = 0;
    for (int row = 0; row < count(); ++row) {
        const QRect bounds = metrics.boundingRect(
            QRect(0, 0, 100000, 100000), Qt::TextExpandTabs | Qt::TextIncludeTrailingSpaces,
            item(row)->text());
        width = std::max(width, bounds.width());
        height += bounds.height() + kRowGap;
    }
    return {width + kExtraWidth, height + kExtraHeight};
}

} // namespace harvane
