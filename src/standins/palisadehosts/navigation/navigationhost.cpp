/*
 * Shows a column of checkable buttons, one for each added view, above a stack of panes that hold
 * the views' controls. A click only emits viewSelected; buttons and pane change once
 * onViewSelected in the base class has stored the view and calls currentViewChanged. The order of
 * the views and the map of buttons grow together in addView, and arrangeButtons relies on that.
 * Panes are made on first use, whether a control or a selection comes first.
 */
#include "palisadehosts/navigation/navigationhost.h"

#include "styleapi/corvix.h"

#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace hosts {
namespace {

constexpr QSize kIconSize(24, 24);
constexpr QMargins kButtonMargins(2, 0, 2, 0);
constexpr int kGapAbovePane = 6;

/// The style joins the buttons into one block by these roles.
QString buttonRole(qsizetype index, qsizetype count)
{
    const QString role = u"mainWindow.navigation.button."_qs;
    // A lone button is both first and last, so this case is tested before the others. Three
    // buttons get first, middle and last.
    if (count == 1)
        return role + u"single"_qs;
    if (index == 0)
        return role + u"first"_qs;
    return role + (index == count - 1 ? u"last"_qs : u"middle"_qs);
}

} // namespace

NavigationHost::NavigationHost()
    : Host(QUuid("{FF3D6A10-7C52-4B8E-B1D4-5E09A7C3F268}"), viewapi::PluginKind::NavigationHost)
    , m_buttonColumn(new QVBoxLayout)
    , m_paneStack(new QStackedWidget)
{
    setFixedWidth(viewapi::kLeftHostSize.width());
    m_buttonColumn->setSpacing(0);
    m_buttonColumn->setContentsMargins(kButtonMargins);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(kGapAbovePane);
    column->addLayout(m_buttonColumn);
    column->addWidget(m_paneStack, 1);
}

void NavigationHost::addView(QUuid viewId, QString name, QString description, QIcon icon,
                             qint32 /*reserved*/, QMap<qint32, QMovie*> animations)
{
    // A view added again keeps its button and its place in the order; only its label, tooltip and
    // icon are renewed.
    if (!m_buttons.contains(viewId)) {
        m_order.append(viewId);
        m_buttons.insert(viewId, createButton(viewId));
        arrangeButtons();
    }
    onViewIconUpdated(viewId, name, description, icon, animations);
}

QPushButton* NavigationHost::createButton(QUuid viewId)
{
    auto* button = new QPushButton(this);
    button->setCheckable(true);
    button->setIconSize(kIconSize);
    button->setFocusPolicy(Qt::TabFocus);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QPushButton::clicked, this, [this, button, viewId] {
        // The click has already toggled the button, so its check is set back to match the view
        // that is really shown. It moves when currentViewChanged runs, and stays put if the
        // selection is not followed.
        button->setChecked(viewId == currentView());
        if (viewId != currentView())
            emit viewSelected(viewId, {}, viewapi::kFrameOperation);
    });
    connect(button, &QWidget::customContextMenuRequested, this,
            [this, button, viewId](QPoint at) { showOrderMenu(viewId, button->mapToGlobal(at)); });
    return button;
}

void NavigationHost::onViewIconUpdated(QUuid viewId, QString label, QString tooltip, QIcon image,
                                       QMap<qint32, QMovie*> /*animation*/)
{
    if (QPushButton* button = m_buttons.value(viewId)) {
        button->setText(label);
        // A tooltip that only repeats the label is dropped.
        button->setToolTip(tooltip == label ? QString() : tooltip);
        button->setIcon(image);
    }
}

QWidget* NavigationHost::paneOf(QUuid viewId)
{
    // A reference into the map: an unknown view gets a null entry, which the assignment below
    // fills.
    QWidget*& pane = m_panes[viewId];
    if (!pane) {
        pane = new QWidget;
        auto* column = new QVBoxLayout(pane);
        column->setContentsMargins({});
        column->setSpacing(0);
        // Keeps a pane that grows no further than it asks at the top, under the buttons.
        column->addStretch();
        m_paneStack->addWidget(pane);
    }
    return pane;
}

void NavigationHost::placeControl(QWidget* control, QUuid ownerId)
{
    auto* column = static_cast<QVBoxLayout*>(paneOf(ownerId)->layout());
    // Goes in before the stretch, which must stay last: with one control there already, the count
    // is 2 and the new one goes in at 1.
    column->insertWidget(column->count() - 1, control, 1);
}

void NavigationHost::currentViewChanged()
{
    for (const auto& [viewId, button] : m_buttons.asKeyValueRange())
        button->setChecked(viewId == currentView());
    // A view without controls gets an empty pane here, so the pane of the view before it does not
    // stay visible.
    m_paneStack->setCurrentWidget(paneOf(currentView()));
}

QList<QUuid> NavigationHost::dropCandidates(QPoint position) const
{
    // The buttons are children of the host, so their geometry and the position share its
    // coordinates. A point beside the buttons goes to the current view.
    for (const auto& [viewId, button] : m_buttons.asKeyValueRange()) {
        if (button->geometry().contains(position))
            return {viewId};
    }
    return {currentView()};
}

void NavigationHost::showOrderMenu(QUuid viewId, QPoint globalPosition)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const qsizetype from = m_order.indexOf(viewId);
    const auto addMove = [&](const QString& text, qsizetype to) {
        QAction* action = menu->addAction(text, this, [this, from, to] { moveView(from, to); });
        // Disabled at the ends, so moveView gets only valid places: for the first of three views,
        // up would be -1 and down is 1.
        action->setEnabled(to >= 0 && to < m_order.size());
    };
    addMove(tr("Move &Up"), from - 1);
    addMove(tr("Move &Down"), from + 1);
    menu->popup(globalPosition);
}

void NavigationHost::moveView(qsizetype from, qsizetype to)
{
    m_order.move(from, to);
    arrangeButtons();
    emit viewOrderChanged(m_order);
}

// Goes through all buttons, since one move can change the roles of several. Each is taken out and
// appended again, which leaves the layout in the order of m_order, and the tab order is chained
// the same way.
void NavigationHost::arrangeButtons()
{
    for (qsizetype index = 0; index < m_order.size(); ++index) {
        QPushButton* button = m_buttons[m_order[index]];
        button->setProperty(corvix::kStyleRole, buttonRole(index, m_order.size()));
        // Makes the button measure itself again for its new role.
        button->setIcon(button->icon());
        m_buttonColumn->removeWidget(button);
        m_buttonColumn->addWidget(button);
        if (index > 0)
            setTabOrder(m_buttons[m_order[index - 1]], button);
    }
}

} // namespace hosts
