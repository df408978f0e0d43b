/*
 * Offers contact names in a frameless tool window and signals when one is chosen by Return, Enter
 * or a double click. `setContacts` refills the list and fits the window's width to the longest
 * name. `Sig_Selected` carries no data, so its receiver reads the choice through `selection()`.
 * The window stays open after a choice; only Escape closes it from here.
 */
#include "harvane/widgets/contactslist.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMap>
#include <QStyleOption>
#include <QStylePainter>

namespace harvane {
namespace {

constexpr int kExtraWidth = 40;
constexpr int kListHeight = 250;

void repolish(QWidget* widget)
{
    QApplication::style()->unpolish(widget);
    QApplication::style()->polish(widget);
}

bool isChoiceKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

ContactsList::ContactsList(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    connect(list, &QListWidget::itemDoubleClicked, this, &ContactsList::doItemDoubleClicked);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    update();
}

void ContactsList::setContacts(const QStringList& contacts, const QStringList& taken)
{
    list->clear();
    // Polishing applies the style sheet's font before the metrics below measure the names with it.
    repolish(list);
    // Sorted by their lower-case form; of entries alike but for case, the last one given stays.
    QMap<QString, QString> byLowerCase;
    for (const QString& contact : contacts)
        byLowerCase.insert(contact.toLower(), contact);

    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (const QString& entry : std::as_const(byLowerCase)) {
        auto* item = new QListWidgetItem(entry, list);
        // Names already taken stay visible but cannot be chosen. The comparison is exact, so
        // "anna" in `taken` leaves "Anna" enabled.
        if (!taken.isEmpty() && taken.contains(entry))
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        widest = std::max(widest, metrics.horizontalAdvance(entry));
    }
    // A widest name of 120 pixels gives 160 x 250; without contacts the window is 40 x 250. Equal
    // minimum and maximum keep the user from resizing it.
    const QSize size(widest + kExtraWidth, kListHeight);
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
}

QStringList ContactsList::selection() const
{
    // Single selection yields at most one name, and an empty list when nothing is selected. The
    // name is trimmed, so it can differ from the entry given to `setContacts`.
    QStringList chosen;
    for (const QListWidgetItem* item : list->selectedItems())
        chosen.append(item->text().trimmed());
    return chosen;
}

void ContactsList::doItemDoubleClicked(QListWidgetItem* lwi)
{
    if (lwi)
        emit Sig_Selected();
}

void ContactsList::activateList()
{
    if (list->count() == 0)
        return;
    // A current row gives the arrow keys a starting point once the list has the focus.
    list->setCurrentRow(0);
    activateWindow();
    list->setFocus();
}

void ContactsList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    repolish(list);
    update();
}

bool ContactsList::event(QEvent* event)
{
    // Key releases that the focused list does not accept travel up to this parent widget. The
    // signal is sent even with nothing selected, so receivers have to expect an empty
    // `selection()`.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (isChoiceKey(key)) {
            emit Sig_Selected();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    // Covers double clicks delivered to this window itself; those on an entry come through
    // `doItemDoubleClicked`.
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit Sig_Selected();
        return true;
    }
    return QWidget::event(event);
}

void ContactsList::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_Widget, option);
}

} // namespace harvane
