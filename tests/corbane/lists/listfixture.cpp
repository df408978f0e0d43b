/*
 * Gives the list tests a window that is shown and active, and helpers that drive it with synthetic
 * mouse and key events. The helpers go from a name to a model index and from there to a point in
 * the viewport.
 */
#include "listfixture.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QTimer>

DroppableList::DroppableList()
    : CCommonListView(nullptr, true)
{}

bool DroppableList::isValidDrop(const QMimeData& data)
{
    return data.hasText();
}

bool DroppableList::checkDropPosition(QPoint, const QMimeData&, int)
{
    return true;
}

bool DroppableList::handleDrop(QDropEvent*)
{
    ++drops;
    return true;
}

ListFixture::ListFixture()
{
    // Fixes the current day before rows arrive, so date groups do not depend on the clock.
    model.setTodayProvider([] { return kToday; });
    model.setSourceModel(&source);
    list.setModel(&model);
    list.resize(460, 340);
    list.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&list, 60'000));
}

QModelIndex ListFixture::find(const QString& name) const
{
    // The name must exist in the source, since first() needs a non-empty list.
    return model.mapFromSource(source.findItems(name).first()->index());
}

void ListFixture::click(QAbstractItemView& view, const QModelIndex& index, Qt::MouseButton button,
                        Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(view.viewport(), button, modifiers, view.visualRect(index).center());
}

// Compares the whole text, including the ampersand of a mnemonic, and does not search submenus.
QAction* findAction(const QMenu& menu, const QString& text)
{
    for (QAction* const action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void chooseInMenu(const QString& text, const std::function<void()>& open)
{
    bool chosen = false;
    QTimer poll;
    // Fires in the event loop that the open menu runs, so the choice is made before open()
    // returns. Without a match, Escape closes the menu and the check below fails instead of
    // hanging.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* const action = findAction(*menu, text);
        chosen = action != nullptr;
        menu->setActiveAction(action);
        QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
    poll.start(0);
    open();
    EXPECT_TRUE(chosen) << text.toStdString();
    support::processPendingEvents();
}
