/*
 * Keeps a row of buttons for new items, one for each pair of view and category. Setting a pair
 * again reuses its button, and clearing only hides it, so it comes back in the same place.
 */
#include "palisadehosts/phone/newitembar.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace hosts {

NewItemBar::NewItemBar()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
}

void NewItemBar::set(QUuid viewId, const QIcon& icon, const QString& toolTip,
                     const QStringList& items, qint32 category, qint32 operation)
{
    const std::pair key(viewId, category);
    Notice& notice = m_notices[key];
    if (!notice.button) {
        notice.button = new QToolButton;
        notice.button->setObjectName("newItems");
        notice.button->setAutoRaise(true);
        layout()->addWidget(notice.button);
        // Captures the key and looks the notice up at the click, so the signal carries the items
        // set last, not those of the first call.
        connect(notice.button, &QToolButton::clicked, this, [this, key] {
            const Notice clicked = m_notices.value(key);
            emit activated(key.first, clicked.items, clicked.operation);
        });
    }
    notice.items = items;
    notice.operation = operation;
    notice.button->setIcon(icon);
    notice.button->setToolTip(toolTip);
    notice.button->show();
}

void NewItemBar::clearItem(QUuid viewId, const QString& item)
{
    for (auto&& [key, notice] : m_notices.asKeyValueRange()) {
        // Hides the button only when this call took the last item; a notice set without items
        // stays.
        if (key.first == viewId && notice.items.removeAll(item) > 0 && notice.items.isEmpty())
            notice.button->hide();
    }
}

void NewItemBar::clearAll(QUuid viewId)
{
    for (auto&& [key, notice] : m_notices.asKeyValueRange()) {
        if (key.first == viewId)
            notice.button->hide();
    }
}

} // namespace hosts
