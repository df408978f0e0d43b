#include "harvane/calendar/actionslist.h"

#include "harvane/base/util.h"

#include <QApplication>
#include <QFontMetrics>

namespace harvane {
namespace {

constexpr int kExtraWidth = 31;
constexpr int kExtraHeight = 3;
constexpr int kRowGap = 1;
/// Where the list's rows put their tab stops, so that a row is measured as it is drawn.
constexpr int kViewTabStop = 80;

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

QFont ActionsList::rowFont(int row) const
{
    // Each row is measured in the font it is drawn in: its own, else the list's from the sheet.
    const QVariant own = item(row)->data(Qt::FontRole);
    QFont font = own.isValid() ? own.value<QFont>() : this->font();
    if (QellUtil::currentLanguage().startsWith(QLatin1String("chi")) && font.pointSize() > 0)
        font.setPointSize(font.pointSize() + 1);
    return font;
}

QSize ActionsList::contentSize() const
{
    int width = 0;
    int height = 0;
    for (int row = 0; row < count(); ++row) {
        const QRect bounds = QFontMetrics(rowFont(row))
                                 .boundingRect(QRect(0, 0, 100000, 100000),
                                               Qt::TextExpandTabs | Qt::TextIncludeTrailingSpaces,
                                               item(row)->text(), kViewTabStop);
        width = std::max(width, bounds.width());
        height += bounds.height() + kRowGap;
    }
    return {width + kExtraWidth, height + kExtraHeight};
}

} // namespace harvane
