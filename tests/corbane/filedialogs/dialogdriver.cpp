/*
 * Drives a file or folder dialog from inside its own modal loop, by sending key presses, clicks
 * and menu choices to its widgets. Methods that start something mostly end in settle, so that the
 * script's next line sees the outcome. Lookups of views and rows are made afresh on each call,
 * because the dialog may switch its view or load another folder in between.
 */
#include "dialogdriver.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filedialogs/dialogs/filefolderbasedialog.h"
#include "corbane/filedialogs/dialogs/foldertreeview.h"
#include "corbane/filedialogs/lineedit.h"
#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "support/modal.h"
#include "support/wait.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The ampersand that marks a shortcut letter is removed before comparing, so "&No" is found as
// "No".
void clickButton(QWidget& window, const QString& text)
{
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text().remove('&') == text)
            return QTest::mouseClick(button, Qt::LeftButton);
    }
    FAIL() << "no button " << qPrintable(text);
}

} // namespace

bool DialogDriver::run(CCommonFileDialog& facade, const std::function<void(DialogDriver&)>& script,
                       bool patient)
{
    // show blocks until the dialog closes, so the script is queued beforehand and runs from the
    // dialog's event loop. The captured references stay valid because show has not returned by
    // then.
    QTimer::singleShot(0, [&] {
        auto* const dialog =
            qobject_cast<CFileFolderBaseDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        DialogDriver driver(*dialog);
        if (patient)
            driver.settle();
        script(driver);
        // The script's last step may still be closing the dialog. Only one that is open after
        // settling is rejected, without which show would not return.
        driver.settle();
        if (driver.isOpen())
            dialog->reject();
    });
    return facade.show();
}

QAbstractItemView& DialogDriver::view() const
{
    // A list view is looked for first; a dialog without one is taken to be a folder dialog with
    // its tree.
    if (auto* const list = m_dialog.findChild<CFileFolderListView*>())
        return *list->currentView();
    return *m_dialog.findChild<CFolderTreeView*>();
}

QLineEdit& DialogDriver::field() const
{
    return *m_dialog.findChild<CLineEdit*>();
}

void DialogDriver::settle() const
{
    // Queued events come first, since they may be what starts the loading and sets the wait
    // cursor. The second round delivers what was queued by its end.
    support::processPendingEvents();
    if (!isOpen())
        return;
    EXPECT_TRUE(support::waitUntil([&] { return m_dialog.cursor() != Qt::WaitCursor; }));
    support::processPendingEvents();
}

QString DialogDriver::shownPath() const
{
    return view().rootIndex().data(CFileFolderItem::PathRole).toString();
}

QString DialogDriver::currentPath() const
{
    return view().currentIndex().data(CFileFolderItem::PathRole).toString();
}

QStringList DialogDriver::rows() const
{
    QStringList names;
    const QAbstractItemModel& model = *view().model();
    for (int row = 0; row < model.rowCount(view().rootIndex()); ++row)
        names.append(model.index(row, 0, view().rootIndex()).data().toString());
    return names;
}

QModelIndex DialogDriver::row(const QString& name) const
{
    const bool isTree = qobject_cast<CFolderTreeView*>(&view());
    QModelIndex found;
    // Model and parent are fetched again in each round, as loading can change both. While nothing
    // matches, value(0) gives an invalid index and the wait goes on.
    EXPECT_TRUE(support::waitUntil([&] {
        const QAbstractItemModel& model = *view().model();
        const QModelIndex parent = isTree ? view().currentIndex() : view().rootIndex();
        // match runs with its default flags, so `name` also finds a longer entry that begins with
        // it, and the first hit counts.
        found = model.match(model.index(0, 0, parent), CFileFolderItem::SortRole, name).value(0);
        return found.isValid();
    })) << qPrintable(name);
    return found;
}

void DialogDriver::select(const QString& name, bool add) const
{
    // The row becomes current in both cases; `add` only decides whether the earlier selection is
    // kept.
    view().selectionModel()->setCurrentIndex(
        row(name), (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect)
                       | QItemSelectionModel::Rows);
}

void DialogDriver::enter(const QString& folder) const
{
    select(folder);
    press(Qt::Key_Return);
    settle();
}

void DialogDriver::waitForInput() const
{
    EXPECT_TRUE(support::waitUntil(
        [&] { return !static_cast<CFileFolderBaseDialog&>(m_dialog).isWaiting(); }));
}

void DialogDriver::type(const QString& text) const
{
    waitForInput();
    field().selectAll();
    QTest::keyClicks(&field(), text);
    QTest::keyClick(&field(), Qt::Key_Return);
    settle();
}

void DialogDriver::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    waitForInput();
    QTest::keyClick(&view(), key, modifiers);
}

void DialogDriver::click(const QString& button) const
{
    clickButton(m_dialog, button);
    settle();
}

void DialogDriver::trigger(const QString& action) const
{
    for (QAction* candidate : m_dialog.findChildren<QAction*>()) {
        // Unless set, iconText is the action's text without ampersand and trailing dots, so
        // "&Open..." is found as "Open".
        if (candidate->iconText() == action) {
            EXPECT_TRUE(candidate->isEnabled()) << qPrintable(action);
            candidate->trigger();
            return settle();
        }
    }
    FAIL() << "no action " << qPrintable(action);
}

bool DialogDriver::isEnabled(const QString& action) const
{
    for (QAction* candidate : m_dialog.findChildren<QAction*>())
        if (candidate->iconText() == action)
            return candidate->isEnabled();
    ADD_FAILURE() << "no action " << qPrintable(action);
    return false;
}

void DialogDriver::chooseInMenu(const QString& name, const QString& entry) const
{
    bool chosen = false;
    QTimer poll;
    // The menu is expected to hold up sendEvent below until it closes, so a timer has to answer
    // it. Ticks before the menu is there do nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the key is sent, so that the handler does not run a second time for the
        // same menu.
        poll.stop();
        for (QAction* action : menu->actions()) {
            if (action->iconText() == entry && action->isEnabled()) {
                chosen = true;
                menu->setActiveAction(action);
            }
        }
        // Escape closes a menu without a usable entry; the test then fails on `chosen` instead of
        // hanging.
        QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
    poll.start(0);
    const QPoint place = view().visualRect(row(name)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, place, view().viewport()->mapToGlobal(place));
    QApplication::sendEvent(view().viewport(), &click);
    EXPECT_TRUE(chosen) << qPrintable(entry);
    settle();
}

void DialogDriver::finishRename(const QString& name) const
{
    const QPointer<QLineEdit> editor = view().findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(name);
    QTest::keyClick(editor.data(), Qt::Key_Return);
    settle();
}

QString DialogDriver::message(const std::function<void()>& cause, const QString& button) const
{
    QString text;
    bool answered = false;
    // Set up before `cause` runs, because the box may block inside it until it is answered.
    support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            // The message is told from the box's other labels by its closing full stop or question
            // mark.
            if (label->text().endsWith('.') || label->text().endsWith('?'))
                text = label->text();
        }
        clickButton(box, button);
        answered = true;
    });
    cause();
    settle();
    // Some boxes wait for the operation that they report to end.
    EXPECT_TRUE(support::waitUntil([&] { return answered; })) << "no message box";
    // The handler refers to local variables here, so it must not stay armed after the return.
    support::dropWaitingAnswers();
    settle();
    return text;
}

QString DialogDriver::messageForTyping(const QString& text, const QString& button) const
{
    return message([&] { type(text); }, button);
}
