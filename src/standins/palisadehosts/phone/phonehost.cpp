/*
 * Puts the phone card, the progress panel and the new items into one column and keeps them in step
 * with the phone selection, which exists only between initializationComplete and uninitialize. A
 * choice from the menu or from onPhoneSelected goes to the selection alone; its changed signal
 * then leads to followSelection, which updates the card and announces a new serial. What the views
 * report about progress and new items is passed on to the child widgets.
 */
#include "palisadehosts/phone/phonehost.h"

#include "palisadehosts/phone/newitembar.h"
#include "palisadehosts/phone/phonecard.h"
#include "palisadehosts/phone/progresspanel.h"
#include "styleapi/corvix.h"

#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace hosts {
namespace {

/// Sorts after the views' ids, so that they are complete when the phone is announced.
constexpr char kId[] = "{FF8B21C4-0E6D-4F37-B95A-C2714D80E6B3}";
constexpr QMargins kMargins(8, 4, 8, 4);
constexpr QSize kButtonSize(20, 20);
constexpr int kSpacing = 3;

// The name serves as both object name and icon file. The button shows no text, so the tooltip
// doubles as its accessible name.
QToolButton* createButton(const QString& name, const QString& toolTip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(QIcon(u":/PhoneHost/%1.png"_qs.arg(name)));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize);
    return button;
}

} // namespace

PhoneHost::PhoneHost()
    : Host(QUuid(kId), viewapi::PluginKind::LeftHost)
    , m_card(new PhoneCard)
    , m_progress(new ProgressPanel(this))
    , m_newItems(new NewItemBar)
    , m_chooseButton(createButton(u"choose"_qs, tr("Choose a phone")))
    , m_compactButton(createButton(u"compact"_qs, tr("Switch to the compact window (Ctrl+L)")))
    , m_column(new QVBoxLayout(this))
{
    setProperty(corvix::kThemeRole, "launcher.frame.background");
    setMinimumSize(viewapi::kLeftHostSize);
    // The tooltip given above names this key too, so the two must change together.
    m_compactButton->setShortcut(tr("Ctrl+L"));

    auto* tools = new QHBoxLayout;
    tools->addWidget(m_chooseButton);
    tools->addWidget(m_newItems);
    tools->addStretch();
    tools->addWidget(m_compactButton);

    m_column->setContentsMargins(kMargins);
    m_column->setSpacing(kSpacing);
    m_column->addLayout(tools);
    m_column->addWidget(m_card, 1);
    m_column->addWidget(m_progress);

    connect(m_chooseButton, &QToolButton::clicked, this, &PhoneHost::showPhoneMenu);
    connect(m_compactButton, &QToolButton::clicked, this,
            [this] { emit switchMode(viewapi::kCompactMode); });
    connect(m_progress, &ProgressPanel::cancelRequested, this, &PhoneHost::progressCancel);
    connect(m_newItems, &NewItemBar::activated, this, &Host::viewSelected);
}

int PhoneHost::initializationComplete()
{
    m_selection = std::make_unique<PhoneSelection>();
    connect(m_selection.get(), &PhoneSelection::changed, this, &PhoneHost::followSelection);
    // Called directly for the phone that is current already, for which no change need be
    // signalled.
    followSelection();
    return 0;
}

void PhoneHost::uninitialize()
{
    // Also ends the connections to it; from here on onPhoneSelected does nothing.
    m_selection.reset();
}

void PhoneHost::followSelection()
{
    const phone::Device* device = m_selection->current();
    m_card->showPhone(device);
    m_chooseButton->setVisible(m_selection->phones().size() > 1);

    const QString serial = device ? device->serial : QString();
    // The new serial is stored before the signal goes out, so a receiver that leads back here
    // finds no difference and nothing is announced twice. Going from A to B emits B and A; losing
    // B emits an empty serial and B.
    const QString before = std::exchange(m_announcedSerial, serial);
    if (serial != before) {
        // Cleared before the announcement, so that progress the views begin in answer to it is
        // kept.
        m_progress->clear();
        emit phoneSelected(serial, before, 0);
    }
}

void PhoneHost::showPhoneMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const phone::Device& device : m_selection->phones()) {
        // A menu takes a single ampersand as the mark of a shortcut key, so "A&B" is passed as
        // "A&&B".
        QAction* action = menu->addAction(QString(device.friendlyName).replace(u'&', u"&&"_qs));
        action->setCheckable(true);
        action->setChecked(device.serial == m_announcedSerial);
        // The menu does not block, so the selection may go while it is open; as the context object
        // it takes the connection with it. The serial is copied because the device is only a
        // reference within the loop.
        connect(action, &QAction::triggered, m_selection.get(),
                [this, serial = device.serial] { m_selection->select(serial); });
    }
    menu->popup(m_chooseButton->mapToGlobal(m_chooseButton->rect().bottomLeft()));
}

void PhoneHost::placeControl(QWidget* control, QUuid /*ownerId*/)
{
    // The owner plays no part: controls of all views line up below the progress panel.
    m_column->addWidget(control);
}

QList<QUuid> PhoneHost::dropCandidates(QPoint /*position*/) const
{
    // Each view with a handler is asked, wherever the point is, the current one first and the rest
    // in the order of their ids. With A, B and C and B current, the order is B, A, C. A current
    // view without a handler is not added.
    QList<QUuid> owners = dropOwners();
    if (owners.removeOne(currentView()))
        owners.prepend(currentView());
    return owners;
}

void PhoneHost::onPhoneSelected(QString newPhoneID, QString /*oldPhoneID*/, qint32 /*reason*/)
{
    if (m_selection)
        m_selection->select(newPhoneID);
}

void PhoneHost::onSwitchMode(qint32 mode)
{
    // The button leads only into compact mode, so it is hidden there, and its shortcut rests with
    // it.
    m_compactButton->setVisible(mode != viewapi::kCompactMode);
}

void PhoneHost::onProgressBegin(QUuid viewID, qint32 totalProgress, QString label,
                                QAction* /*refresh*/)
{
    m_progress->begin(viewID, totalProgress, label);
}

void PhoneHost::onProgressStep(QUuid viewID, qint32 currentProgress, qint32 totalProgress,
                               QString label)
{
    m_progress->step(viewID, currentProgress, totalProgress, label);
}

void PhoneHost::onProgressEnd(QUuid viewID, qint32 /*totalProgress*/, QString /*statusMsg*/)
{
    // The view's id alone decides which progress ends.
    m_progress->end(viewID);
}

void PhoneHost::onSetNewItem(QUuid viewID, QIcon icon, QString toolTip, QStringList items,
                             qint32 category, qint32 operation)
{
    m_newItems->set(viewID, icon, toolTip, items, category, operation);
}

void PhoneHost::onClearNewItem(QUuid viewID, QString item)
{
    m_newItems->clearItem(viewID, item);
}

void PhoneHost::onClearAllNewItems(QUuid viewID)
{
    m_newItems->clearAll(viewID);
}

} // namespace hosts
