#include "wizardclicks.h"

#include "quenlo2/pages/pimselectionpage.h"

#include "ostrel/skin/skinmessages.h"
#include "support/modal.h"
#include "support/wait.h"
#include "support/xwindows.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QWindow>

#include <gtest/gtest.h>

using quenlo2::CPimSelectionPage;
using syncdialogs::CKavrelPropertySheet;

namespace wizardscreen {

/// The control of that id on the sheet or on the page that it shows.
QWidget* item(const QDialog& wizard, std::uint32_t id)
{
    for (QWidget* child : wizard.findChildren<QWidget*>()) {
        if (ostrel::controlId(child) == id && child->isVisibleTo(&wizard))
            return child;
    }
    return nullptr;
}

QString stepCaption(const QDialog& wizard)
{
    const auto* label = qobject_cast<QLabel*>(item(wizard, CKavrelPropertySheet::kStepCaptionId));
    return label ? label->text() : QString();
}

int shownStep(const QDialog& wizard)
{
    const QStringList words = stepCaption(wizard).split(u' ');
    return words.size() == 4 ? words[1].toInt() : 0;
}

int shownStepCount(const QDialog& wizard)
{
    const QStringList words = stepCaption(wizard).split(u' ');
    return words.size() == 4 ? words[3].toInt() : 0;
}

bool waitUntilReady(const QDialog& wizard)
{
    return support::waitUntil([&] {
        const QWindow* window = wizard.windowHandle();
        return window && window->isExposed() && wizard.isActiveWindow();
    });
}

/// Clicks the button once the pages' requests have enabled and shown it.
bool clickButton(const QDialog& wizard, int id)
{
    QWidget* button = nullptr;
    const bool ready = support::waitUntil([&] {
        button = item(wizard, std::uint32_t(id));
        return button && button->isEnabled();
    });
    if (ready)
        support::clickLater(button);
    return ready;
}

/// Whether the pointer, as the X server has it, rests on that entry of the list and the list has
/// marked it. Each move is a process of its own and two of them may land in either order, so a
/// move is waited for where it lands before the next one is sent.
bool restsOn(const QAbstractItemView* list, const QModelIndex& index)
{
    const QPoint pointer = list->viewport()->mapFromGlobal(QCursor::pos());
    return list->visualRect(index).contains(pointer) && list->currentIndex() == index;
}

/// Moves the pointer onto that entry of the list and waits until it rests there. The list may
/// still move under the pointer (its scroll arrows come and go as it scrolls, and the window
/// manager may place the popup late on a loaded machine), so the pointer is moved again to where
/// the entry is now whenever it has not arrived after a while.
bool pointAtEntry(QAbstractItemView* list, const QModelIndex& index)
{
    QElapsedTimer sincePointed;
    const auto point = [&] {
        support::pointLater(list->viewport(), list->visualRect(index).center());
        sincePointed.start();
    };
    point();
    return support::waitUntil([&] {
        if (restsOn(list, index))
            return true;
        if (sincePointed.elapsed() > 500)
            point();
        return false;
    });
}

/// Opens the list of the combo box and clicks the entry of that text, once the pointer rests
/// on it and the list has marked it.
bool chooseFromList(QComboBox* box, const QString& text)
{
    const int entry = box ? box->findText(text) : -1;
    if (entry < 0)
        return false;
    support::clickLater(box);
    QAbstractItemView* list = box->view();
    if (!support::waitUntil([&] { return list->isVisible(); }))
        return false;
    const QModelIndex index = list->model()->index(entry, 0);
    // The list shows ten entries; one further down is scrolled into view first, as a user
    // scrolls to it, since a pointer below the list scrolls it only while it rests there.
    list->scrollTo(index);
    // The pointer comes to the entry from a neighbour, so that the list sees it move there.
    const QModelIndex neighbour = list->model()->index(entry == 0 ? 1 : entry - 1, 0);
    if (!pointAtEntry(list, neighbour) || !pointAtEntry(list, index))
        return false;
    support::clickLater(list->viewport(), list->visualRect(index).center());
    return support::waitUntil([&] { return !list->isVisible() && box->currentIndex() == entry; });
}

/// Goes through the wizard to Finish: the application chosen on the first page, back once from
/// the second page, then Next on every page, each filled in first where `fill` is given. The step
/// shown after each click.
std::vector<int> finishWizard(QDialog& wizard, const QString& name, std::uint32_t listText,
                              const QStringList& messages, std::vector<int>* counts,
                              const std::function<void(QDialog&)>& fill)
{
    std::vector<int> steps;
    const auto note = [&] {
        steps.push_back(shownStep(wizard));
        if (counts)
            counts->push_back(shownStepCount(wizard));
    };
    const QString prefix = u"quenlo2-screen-wizard-"_qs + name;
    const auto step = [&](int id) {
        const int before = shownStep(wizard);
        const int wanted = before + (id == CKavrelPropertySheet::ID_WIZBACK ? -1 : 1);
        const bool moved = clickButton(wizard, id)
                           && support::waitUntil([&] { return shownStep(wizard) == wanted; });
        // The page's requests for its buttons are posted when it is shown.
        support::processPendingEvents();
        note();
        support::saveScreen(prefix + u'-' + QString::number(steps.size()));
        return moved;
    };
    EXPECT_TRUE(waitUntilReady(wizard));
    auto* list = qobject_cast<QComboBox*>(item(wizard, CPimSelectionPage::kApplicationCombo));
    const bool chosen = chooseFromList(list, syncdialogs::LoadResourceString(listText));
    EXPECT_TRUE(chosen);
    support::processPendingEvents();
    note();
    support::saveScreen(prefix + u"-0"_qs);
    bool going = chosen && step(CKavrelPropertySheet::ID_WIZNEXT)
                 && step(CKavrelPropertySheet::ID_WIZBACK)
                 && step(CKavrelPropertySheet::ID_WIZNEXT);
    while (going && !item(wizard, CKavrelPropertySheet::ID_WIZFINISH) && messages.isEmpty()) {
        if (fill)
            fill(wizard);
        going = step(CKavrelPropertySheet::ID_WIZNEXT);
    }
    going = going && clickButton(wizard, CKavrelPropertySheet::ID_WIZFINISH);
    if (going) {
        going = support::waitUntilClosed(wizard);
        EXPECT_TRUE(going) << "the wizard stayed open after the click on Finish";
    }
    if (!going)
        wizard.reject();
    return steps;
}

/// No tab of the sheet has its caption shortened or lies outside the tab row.
void expectWholeTabCaptions(const CKavrelPropertySheet& sheet)
{
    const ostrel::CZeltTabCtrl& tabs = sheet.GetTabControl();
    const QFontMetrics metrics(QGuiApplication::font());
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
        QString caption;
        QRect item;
        ASSERT_TRUE(tabs.GetItem(i, caption) && tabs.GetItemRect(i, item)) << "tab " << i;
        EXPECT_GE(item.width(), metrics.horizontalAdvance(caption)) << caption.toStdString();
        EXPECT_LE(item.right(), tabs.GetHWND()->width()) << caption.toStdString();
    }
}

std::vector<std::uint32_t> showEveryPage(CKavrelPropertySheet& sheet, const QString& name)
{
    std::vector<std::uint32_t> shown;
    for (int index = 0; index < sheet.GetPageCount(); ++index) {
        EXPECT_TRUE(sheet.SetActivePage(index)) << "page " << index;
        support::processPendingEvents();
        shown.push_back(sheet.GetActivePage()->GetPageId());
        expectWholeTabCaptions(sheet);
        support::saveScreen(name + u'-' + QString::number(index));
    }
    return shown;
}

} // namespace wizardscreen
