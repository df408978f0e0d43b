#include "harvane/dialogs/webupdate/webupdatelist.h"

#include "harvane/dialogs/webupdate/webupdateitem.h"

#include <QPainter>
#include <QRadioButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace harvane {

QellWebUpdateList::QellWebUpdateList(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
}

QellWebUpdateList::~QellWebUpdateList()
{
    clear();
}

void QellWebUpdateList::setWidget(QWidget* widget)
{
    QScrollArea::setWidget(widget);
    container = widget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    widget->show();
}

void QellWebUpdateList::addItem(const QString& title, const QString& sizeText,
                                const QString& description, const QStringList& bullets,
                                const QString& link, const QString& iconPath)
{
    if (!container)
        return;
    auto* item = new QellWebUpdateItem(container);
    item->setTitle(title);
    item->setSize(sizeText);
    item->setDescription(description);
    for (const QString& bullet : bullets)
        item->addBullet(bullet);
    item->setLearnMoreLink(link);
    item->setIcon(iconPath);
    item->show();
    item->resize(1, 1);
    container->layout()->addWidget(item);
    connect(item, &QellWebUpdateItem::Sig_itemChecked, this, &QellWebUpdateList::itemChecked);
    items.append(item);
}

QList<int> QellWebUpdateList::selectedIndexes() const
{
    QList<int> positions;
    for (int position = 0; position < items.size(); ++position) {
        const QRadioButton* radio = items[position]->labelRadio;
        if (radio->isVisible() && radio->isChecked())
            positions.append(position);
    }
    return positions;
}

void QellWebUpdateList::setItemsSelectable(bool selectable)
{
    for (QellWebUpdateItem* item : std::as_const(items))
        item->selectable = selectable;
}

void QellWebUpdateList::clear()
{
    while (!items.isEmpty())
        delete items.takeFirst();
}

void QellWebUpdateList::itemChecked(QellWebUpdateItem* item)
{
    for (QellWebUpdateItem* each : std::as_const(items)) {
        const bool chosen = each == item;
        each->labelRadio->setChecked(chosen);
        each->checkedState = chosen;
    }
}

void QellWebUpdateList::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace harvane
