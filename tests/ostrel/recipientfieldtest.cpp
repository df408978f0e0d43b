/*
 * Drives a message window's recipient field, and the picker dialog it opens, with real keys and
 * clicks against the contacts of two virtual phones. The field is reached through static functions
 * that take a row number, so its state is shared and one control at a time is alive. Text typed
 * into a row brings up proposals, and a chosen one is written back as "name <address>; ", from
 * which the row's addresses are read. A modal dialog holds up the code that opens it, so its
 * handler is registered with whenModal() before the click, key or DoModal() that shows it, and the
 * handler has to close the dialog again.
 */
#include "skinfixture.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/recipients/recipientpicker.h"
#include "ostrel/recipients/searchenginecontrol.h"
#include "ostrel/recipients/seskinmanager.h"
#include "ostrel/skin/skinmessages.h"

#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using ostrel::CSearchEngineControl;
using support::VirtualPhone;

// Builds a vCard with one N line, last name before first name, and one TEL line for each number.
// Lines end in CRLF, as the format asks, and the result is UTF-8. Nothing is escaped, so a name
// with a semicolon would be split into wrong fields.
QByteArray card(const QString& last, const QString& first, const QStringList& numbers)
{
    QString text = u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;%2\r\n"_qs.arg(last, first);
    for (const QString& number : numbers)
        text += u"TEL;CELL:"_qs + number + u"\r\n"_qs;
    return (text + u"END:VCARD\r\n"_qs).toUtf8();
}

// Puts a field with one row into a window and gives the edit the focus. The contacts are chosen
// for the tests: both first names begin with "Ann", and Annika has two numbers, which makes her a
// group that opens in the picker.
class RecipientField : public ostreltest::SkinTest
{
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        anna.importData(u"vcf"_qs, card(u"Berg"_qs, u"Anna"_qs, {u"040 123"_qs}));
        annika.importData(u"vcf"_qs, card(u"Holm"_qs, u"Annika"_qs, {u"089 55"_qs, u"089 56"_qs}));
        window.resize(520, 260);
        window.setWindowTitle(u"New message"_qs);
        control = std::make_unique<CSearchEngineControl>();
        // The last argument is the number of rows. A failed ASSERT in SetUp() makes the test body
        // be skipped, so the tests can rely on control and edit.
        ASSERT_EQ(control->Create(nullptr, 0x50000000, QRect(10, 10, 480, 60), &window, 100, 1), 1);
        window.show();
        ASSERT_TRUE(support::waitUntil([&] { return window.isVisible(); }));
        // The edit belongs to the control and is not to be used after the control is reset.
        edit = qobject_cast<QTextEdit*>(CSearchEngineControl::EditBox(0));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
    }
    void TearDown() override
    {
        // The control has to go before the base class takes down what SetUp() built. Left to the
        // destructors, it would be destroyed after SkinTest::TearDown().
        control.reset();
        SkinTest::TearDown();
    }

    static bool isUnderlined(QTextEdit* edit, int position)
    {
        QTextCursor cursor(edit->document());
        // charFormat() gives the format of the character before the cursor, so the cursor is set
        // one further: for the character at 0 it stands at 1. The position must therefore be less
        // than the length of the text.
        cursor.setPosition(position + 1);
        return cursor.charFormat().fontUnderline();
    }
    static bool isItalic(QTextEdit* edit, int position)
    {
        QTextCursor cursor(edit->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().fontItalic();
    }

    VirtualPhone anna;
    VirtualPhone annika;
    QWidget window;
    // Declared after the window and the phones, so that it would be destroyed before them.
    std::unique_ptr<CSearchEngineControl> control;
    QTextEdit* edit = nullptr;
};

TEST_F(RecipientField, CompletesANameFromEveryPhone)
{
    QTest::keyClicks(edit, u"ann"_qs);
    auto* list = qobject_cast<QListWidget*>(CSearchEngineControl::ContactListBox());
    ASSERT_TRUE(support::waitUntil([&] { return list->isVisible(); }));
    const QStringList found = CSearchEngineControl::FoundContacts();
    EXPECT_TRUE(found.contains(u"Anna Berg <040 123>"_qs));
    EXPECT_TRUE(found.contains(u"Annika Holm <089 55>"_qs));
    // The edit does not wait for a choice: the first proposal is filled in while the user types.
    EXPECT_EQ(edit->toPlainText(), found.first());
    support::screenshot(window, u"recipient-field-proposals"_qs);

    // Return accepts the proposal and closes it with "; ". The text is then 21 characters long,
    // and the caret must stand at 21, ready for the next recipient.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->toPlainText(), u"Anna Berg <040 123>; "_qs);
    EXPECT_EQ(edit->textCursor().position(), int(edit->toPlainText().size()));
    EXPECT_TRUE(isUnderlined(edit, 0));
    // The underline marks the recipient as completed, and of the whole entry just the address
    // between the brackets is handed out.
    EXPECT_EQ(CSearchEngineControl::GetRecipients(0), u"040 123"_qs);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(edit->verticalScrollBar()->maximum(), 0) << "the edit is as high as its line";
    // The row's caption is painted on the host, not a label of its own.
    EXPECT_TRUE(CSearchEngineControl::HostWindow()->findChildren<QLabel*>().isEmpty());
    support::screenshot(window, u"recipient-field-completed"_qs);
}

TEST_F(RecipientField, TheProposalsStayUnderAnEditThatTheFirstOfThemMakesGrow)
{
    const QString longName = u"Vandermeerschen-Kristoffersdottir-Abernathy-Oyelaran"_qs;
    // This contact arrives after the field was created and must still be proposed. Its first name
    // "Ann" puts it ahead of "Anna" and "Annika", so the long text is the one filled into the
    // edit.
    anna.importData(u"vcf"_qs, card(longName, u"Ann"_qs, {u"040 999"_qs}));
    // Measured before typing, because the first proposal already changes the height.
    const int oneLine = edit->height();
    QTest::keyClicks(edit, u"ann"_qs);
    auto* list = qobject_cast<QListWidget*>(CSearchEngineControl::ContactListBox());
    ASSERT_TRUE(support::waitUntil([&] { return list->isVisible(); }));
    ASSERT_TRUE(edit->toPlainText().startsWith(u"Ann "_qs + longName));
    ASSERT_GT(edit->height(), oneLine) << "the first proposal takes a second line";
    // The edit's lower left corner is converted to the coordinates of the list's parent, in which
    // list->pos() is given. It is worked out after the edit has grown, so a list placed by the old
    // height would fail.
    const QPoint underEdit = edit->mapTo(list->parentWidget(), QPoint(0, edit->height()));
    EXPECT_EQ(list->pos(), underEdit) << "the list covers the edit's second line";
    // Five whole rows show; a proposal wider than the list is cut, with no scroll bar under it.
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // The viewport leaves out scroll bars, so a horizontal one would make it smaller than five
    // whole rows.
    EXPECT_EQ(list->viewport()->height(), 5 * list->sizeHintForRow(0));
    support::screenshot(window, u"recipient-field-long-proposal"_qs);
}

TEST_F(RecipientField, ThePickersSkinsLiveAsLongAsTheField)
{
    // Initialize() is handed the theme's module, while m_hInstRes is shared by everything that
    // loads skins. The value is kept here to compare it afterwards.
    const ostrel::ModuleHandle skinLibrary = ostrel::CZeltLib::m_hInstRes;
    ostrel::CSeSkinManager own;
    // Before Initialize() the manager has no skins and answers with null.
    EXPECT_EQ(own.FrameSkin(), nullptr);
    EXPECT_EQ(own.Initialize(ostrel::CResHandler::instance().GetThemeInstance()), 1);
    EXPECT_EQ(ostrel::CZeltLib::m_hInstRes, skinLibrary) << "the skin library is restored";
    ASSERT_NE(own.FrameSkin(), nullptr);
    EXPECT_TRUE(own.FrameSkin()->IsValid());

    const ostrel::CSeSkinManager* fields = CSearchEngineControl::SkinManager();
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(fields->FrameSkin(), nullptr);
    EXPECT_TRUE(fields->FrameSkin()->IsValid());
    // After this the pointer in fields must not be followed, so the manager is asked for anew.
    control.reset();
    EXPECT_EQ(CSearchEngineControl::SkinManager(), nullptr);
}

// Uses a plain TEST with its own window and control, because the fixture would already have
// created a control with one row.
TEST(RecipientFieldRows, TakesAtLeastItsSmallestSize)
{
    QWidget window;
    CSearchEngineControl control;
    // Four rows are refused with 0, and the same object can still be created with two rows
    // afterwards.
    EXPECT_EQ(control.Create(nullptr, 0x50000000, QRect(0, 0, 200, 40), &window, 100, 4), 0);
    ASSERT_EQ(control.Create(nullptr, 0x50000000, QRect(0, 0, 200, 40), &window, 100, 2), 1);
    // The 200 by 40 asked for is too small, so the host takes 330 by 120. The edit's width follows
    // from the size really used: 330 - 50 - 5 = 275.
    EXPECT_EQ(CSearchEngineControl::HostWindow()->size(), QSize(330, 120));
    EXPECT_EQ(CSearchEngineControl::EditBox(1)->width(), 330 - 50 - 5);
    // Two rows means that 0 and 1 are valid. A row beyond them gives null, -1 or an empty text,
    // depending on the function.
    EXPECT_EQ(CSearchEngineControl::EditBox(2), nullptr);
    EXPECT_EQ(CSearchEngineControl::GetRecipientMode(1), 1);
    EXPECT_EQ(CSearchEngineControl::GetRecipientMode(5), -1);
    EXPECT_TRUE(CSearchEngineControl::GetText(5).isEmpty());

    CSearchEngineControl::SetText(u"Anna <1>; "_qs, 0);
    // A leading semicolon means append: "Bo" goes behind "Anna <1>; " and gets a closing
    // semicolon. Without it, as in the next call, the text replaces the row.
    CSearchEngineControl::SetText(u";Bo"_qs, 0);
    EXPECT_EQ(CSearchEngineControl::GetText(0), u"Anna <1>; Bo;"_qs);
    CSearchEngineControl::SetText(u"Bo"_qs, 0);
    EXPECT_EQ(CSearchEngineControl::GetText(0), u"Bo"_qs);
}

TEST_F(RecipientField, AClickedProposalCompletesTheRecipient)
{
    // The last name matches too, and Annika's two numbers give the two proposals that the test
    // needs.
    QTest::keyClicks(edit, u"hol"_qs);
    auto* list = qobject_cast<QListWidget*>(CSearchEngineControl::ContactListBox());
    ASSERT_TRUE(support::waitUntil([&] { return list->isVisible() && list->count() >= 2; }));
    // The text is read before the click, since the list may be hidden or filled anew by it.
    const QString second = list->item(1)->text();
    // Item views take their mouse events at the viewport, and visualItemRect() is given in its
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(support::waitUntil([&] { return !list->isVisible(); }));
    EXPECT_EQ(edit->toPlainText(), second + u"; "_qs);
}

TEST_F(RecipientField, AWrongNumberIsSetInItalicsWithAWarning)
{
    // Both settings are made through static functions and not on this control, so the test sets 3
    // and 0 at its end.
    CSearchEngineControl::SetAddressFilter(2);
    CSearchEngineControl::SetFormalValidityChecking(1);
    QString warning;
    // Has to be registered before Return is typed, because the warning opens inside that key
    // click. Escape closes it and lets the key click come back. If several labels have text, the
    // last one is kept.
    support::whenModal([&](QDialog& box) {
        for (QLabel* label : box.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                warning = label->text();
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    QTest::keyClicks(edit, u"abc <12x>"_qs);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(warning, Ostrel_LoadString(33604));
    // The wrong entry is not thrown away: it stays in the row, closed like any other, and the
    // italics mark it.
    EXPECT_TRUE(isItalic(edit, 0));
    EXPECT_EQ(edit->toPlainText(), u"abc <12x>; "_qs);

    // A bare name has no address, which counts as a number.
    CSearchEngineControl::SetText(u"abc"_qs, 0);
    // Validate() writes 0 or 1 through the pointer, so a start value of -1 shows whether it wrote
    // at all.
    int valid = -1;
    CSearchEngineControl::Validate(1, 0, &valid, 0);
    EXPECT_EQ(valid, 1);
    // One wrong entry makes the whole row invalid, although "Bo" alone would count as valid.
    CSearchEngineControl::SetText(u"abc <12x>; Bo"_qs, 0);
    CSearchEngineControl::Validate(1, 0, &valid, 0);
    EXPECT_EQ(valid, 0);
    CSearchEngineControl::SetAddressFilter(3);
    CSearchEngineControl::SetFormalValidityChecking(0);
}

TEST_F(RecipientField, ThePickerAddsANumberOfAGroup)
{
    // Set as the handler's last step. A failed ASSERT inside a lambda leaves just the lambda, so
    // this flag tells the test that the handler ran to its end.
    bool picked = false;
    support::whenModal([&](QDialog& picker) {
        auto* contacts = picker.findChildren<QTreeWidget*>().value(0);
        ASSERT_NE(contacts, nullptr);
        // The two rows are the two contacts. Annika's numbers are not among them, as they appear
        // below her row once it is opened with the Right key.
        ASSERT_TRUE(support::waitUntil([&] { return contacts->topLevelItemCount() == 2; }));
        QTreeWidgetItem* group = contacts->findItems(u"Annika Holm"_qs, Qt::MatchExactly).value(0);
        ASSERT_NE(group, nullptr);
        contacts->setCurrentItem(group);
        QTest::keyClick(contacts, Qt::Key_Right);
        ASSERT_EQ(group->childCount(), 2);
        // The second number, 089 56, is chosen, so the result cannot be confused with one that
        // simply takes the group's first number.
        contacts->setCurrentItem(group->child(1));
        // The theme's header: its background, and a divider whose dark line lies two pixels
        // left of the first column's right edge.
        const QImage header = contacts->header()->viewport()->grab().toImage();
        const int edge = contacts->header()->sectionSize(0);
        EXPECT_EQ(header.pixelColor(edge - 2, header.height() / 2), QColor(0xc8, 0xc8, 0xc8));
        EXPECT_EQ(header.pixelColor(edge - 1, header.height() / 2), QColor(Qt::white));
        EXPECT_GE(header.pixelColor(edge / 2, 0).red(), 0xf0) << "light at the top";
        EXPECT_LE(header.pixelColor(edge / 2, header.height() - 1).red(), 0xe8) << "darker below";
        support::screenshot(picker, u"recipient-picker"_qs);
        // The button with id 30209 adds the chosen number to the recipients. The one with id 1005
        // then accepts the dialog, and that is what writes the text back to the field.
        for (auto* button : picker.findChildren<QAbstractButton*>())
            if (ostrel::controlId(button) == 30209)
                QTest::mouseClick(button, Qt::LeftButton);
        for (auto* button : picker.findChildren<QAbstractButton*>())
            if (ostrel::controlId(button) == 1005)
                QTest::mouseClick(button, Qt::LeftButton);
        picked = true;
    });
    QTest::mouseClick(qobject_cast<QAbstractButton*>(CSearchEngineControl::RowButton(0)),
                      Qt::LeftButton);
    ASSERT_TRUE(support::waitUntil([&] { return picked && !edit->toPlainText().isEmpty(); }));
    EXPECT_EQ(edit->toPlainText(), u"Annika Holm <089 56>; "_qs);
    EXPECT_EQ(CSearchEngineControl::GetRecipients(0), u"089 56"_qs);
}

TEST_F(RecipientField, ThePickerShowsWhenNoContactIsLeft)
{
    bool emptied = false;
    support::whenModal([&](QDialog& picker) {
        auto* contacts = picker.findChildren<QTreeWidget*>().value(0);
        // The contacts have to be listed before the phones are unplugged, or the test would not
        // see the list become empty.
        ASSERT_TRUE(support::waitUntil([&] { return contacts->topLevelItemCount() == 2; }));
        anna.unplug();
        annika.unplug();
        // The count alone is not enough: with one phone gone and the other still there, one row
        // would be left as well. The text from the string table tells the placeholder from a
        // contact.
        emptied = support::waitUntil([&] {
            return contacts->topLevelItemCount() == 1
                   && contacts->topLevelItem(0)->text(0) == Ostrel_LoadString(33211);
        });
        EXPECT_FALSE(contacts->isEnabled());
        support::screenshot(picker, u"recipient-picker-empty"_qs);
        // The picker is left without a choice, so the edit must still be empty at the end.
        QTest::keyClick(&picker, Qt::Key_Escape);
    });
    QTest::mouseClick(qobject_cast<QAbstractButton*>(CSearchEngineControl::RowButton(0)),
                      Qt::LeftButton);
    ASSERT_TRUE(support::waitUntil([&] { return emptied; }));
    EXPECT_TRUE(edit->toPlainText().isEmpty());
}

TEST_F(RecipientField, AfterEveryLoadThePickersAddButtonWaitsForAChoice)
{
    ostrel::CSeRecipentDlg picker;
    support::whenModal([&](QDialog& dialog) {
        QTreeWidget* contacts = dialog.findChildren<QTreeWidget*>().value(0);
        QAbstractButton* add = nullptr;
        for (auto* button : dialog.findChildren<QAbstractButton*>())
            if (ostrel::controlId(button) == 30209)
                add = button;
        // Failures are reported with ADD_FAILURE in a chain of branches and not with ASSERT, which
        // would leave the lambda before the Escape below and keep DoModal() from returning.
        if (!add) {
            ADD_FAILURE() << "no add button";
        } else if (!support::waitUntil([&] { return contacts->topLevelItemCount() == 2; })) {
            ADD_FAILURE() << "the contacts were not listed";
        } else {
            // The first contact is the current item, but being current is not yet a choice, so the
            // button stays off.
            EXPECT_EQ(contacts->currentItem()->text(0), u"Anna Berg"_qs);
            EXPECT_FALSE(add->isEnabled()) << "after the first load";
            // Unplugging one phone makes the picker load its list again, which must not turn the
            // button on either.
            annika.unplug();
            EXPECT_TRUE(support::waitUntil([&] { return contacts->topLevelItemCount() == 1; }));
            EXPECT_FALSE(add->isEnabled()) << "after the reload";
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(picker.DoModal(&window), ostrel::IDCANCEL);
}

TEST_F(RecipientField, ThePickersListsTakeTheSelectionInTurnWithTheFocus)
{
    ostrel::CSeRecipentDlg picker;
    picker.SetText(u"Bo <070 1>; Cy <070 2>"_qs);
    support::whenModal([&](QDialog& dialog) {
        const QList<QTreeWidget*> lists = dialog.findChildren<QTreeWidget*>();
        QTreeWidget* contacts = lists.value(0);
        QTreeWidget* recipients = lists.value(1);
        // Finds a button by its control id and gives null if there is none, which the branches
        // below check first.
        const auto button = [&](int id) -> QAbstractButton* {
            for (auto* candidate : dialog.findChildren<QAbstractButton*>())
                if (int(ostrel::controlId(candidate)) == id)
                    return candidate;
            return nullptr;
        };
        QAbstractButton* add = button(30209);
        QAbstractButton* remove = button(30210);
        // The focus may change with a delay, so the helper waits for it and reports whether it
        // came.
        const auto focus = [](QWidget* list) {
            list->setFocus();
            return support::waitUntil([&] { return QApplication::focusWidget() == list; });
        };
        if (!add || !remove) {
            ADD_FAILURE() << "no add or remove button";
        } else if (!support::waitUntil([&] { return contacts->topLevelItemCount() == 2; })) {
            ADD_FAILURE() << "the contacts were not listed";
        } else if (!focus(recipients)) {
            ADD_FAILURE() << "the recipients did not take the focus";
        } else {
            // Just the list with the focus has a selection. With the recipients focused, the first
            // of them is selected and can be removed; moving to the contacts selects one there,
            // clears the other list and swaps which button is enabled.
            EXPECT_TRUE(contacts->selectedItems().isEmpty());
            EXPECT_EQ(recipients->selectedItems(), QList{recipients->topLevelItem(0)});
            EXPECT_TRUE(remove->isEnabled());
            EXPECT_FALSE(add->isEnabled());
            EXPECT_TRUE(focus(contacts));
            EXPECT_TRUE(recipients->selectedItems().isEmpty());
            EXPECT_FALSE(remove->isEnabled());
            ASSERT_EQ(contacts->selectedItems().size(), 1);
            EXPECT_EQ(contacts->selectedItems().front()->text(0), u"Anna Berg"_qs);
            EXPECT_TRUE(add->isEnabled());
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(picker.DoModal(&window), ostrel::IDCANCEL);
}

TEST_F(RecipientField, ThePickerKnowsTheRowsRecipients)
{
    ostrel::CSeRecipentDlg picker;
    // Six entries become four rows: Anna, Bo, the blank one and Annika. The last two entries are
    // Anna again, once in each name order. The blank entry does count as a row, which is why
    // Annika is found at index 3.
    picker.SetText(u"Berg Anna <040 123>; Bo;  ; Holm Annika <089 55>; Berg Anna <040 123>; "
                   u"Anna Berg <040 123>"_qs);
    // Returns nothing, so ASSERT can be used in it: a failure leaves this helper, and the handler
    // below still goes on to close the dialog.
    const auto look = [](QTreeWidget* contacts, QTreeWidget* recipients) {
        // Enter at once takes the first contact, not the dialog's Cancel.
        EXPECT_TRUE(support::waitUntil([&] { return QApplication::focusWidget() == contacts; }));
        // A recipient written twice is listed once, also when once in each name order; one
        // written in the other name order takes its contact's name, also when the contact is a
        // group.
        ASSERT_EQ(recipients->topLevelItemCount(), 4);
        EXPECT_EQ(recipients->topLevelItem(0)->text(0), u"Anna Berg"_qs);
        EXPECT_EQ(recipients->topLevelItem(3)->text(0), u"Annika Holm"_qs);
        QTreeWidgetItem* anna = contacts->findItems(u"Anna Berg"_qs, Qt::MatchExactly).value(0);
        ASSERT_NE(anna, nullptr);
        // Anna has a single number and it is already a recipient, so her row itself can no longer
        // be selected.
        EXPECT_FALSE(anna->flags() & Qt::ItemIsSelectable);
        // The number already chosen cannot be chosen again from the opened group.
        QTreeWidgetItem* group = contacts->findItems(u"Annika Holm"_qs, Qt::MatchExactly).value(0);
        ASSERT_NE(group, nullptr);
        contacts->setCurrentItem(group);
        QTest::keyClick(contacts, Qt::Key_Right);
        ASSERT_EQ(group->childCount(), 2);
        EXPECT_FALSE(group->child(0)->flags() & Qt::ItemIsSelectable);
        EXPECT_TRUE(group->child(1)->flags() & Qt::ItemIsSelectable);
        // Delete removes the selected recipient and selects the one that took its place.
        recipients->setFocus();
        // Row 1 is Bo. Once he is gone, the blank row moves up to index 1 and must be the selected
        // one.
        recipients->setCurrentItem(recipients->topLevelItem(1));
        QTest::keyClick(recipients, Qt::Key_Delete);
        ASSERT_EQ(recipients->topLevelItemCount(), 3);
        EXPECT_EQ(recipients->selectedItems(), QList{recipients->topLevelItem(1)});
        // A removed recipient's contact may be chosen again.
        recipients->setCurrentItem(recipients->topLevelItem(0));
        QTest::keyClick(recipients, Qt::Key_Delete);
        EXPECT_TRUE(anna->flags() & Qt::ItemIsSelectable);
        // Added back from its row, it goes at the end.
        contacts->setFocus();
        contacts->setCurrentItem(anna);
        // Two rows are left after the second removal, the blank one and Annika, so Anna comes back
        // at index 2. Return adds the contact here and does not accept the dialog.
        QTest::keyClick(contacts, Qt::Key_Return);
        ASSERT_EQ(recipients->topLevelItemCount(), 3);
        EXPECT_EQ(recipients->topLevelItem(2)->text(0), u"Anna Berg"_qs);
        EXPECT_FALSE(anna->flags() & Qt::ItemIsSelectable);
    };
    support::whenModal([&](QDialog& dialog) {
        const QList<QTreeWidget*> lists = dialog.findChildren<QTreeWidget*>();
        QTreeWidget* contacts = lists.value(0);
        if (support::waitUntil([&] { return contacts->topLevelItemCount() == 2; }))
            look(contacts, lists.value(1));
        else
            ADD_FAILURE() << "the contacts were not listed";
        for (auto* button : dialog.findChildren<QAbstractButton*>())
            if (ostrel::controlId(button) == 1005)
                QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(picker.DoModal(&window), ostrel::IDOK);
    // The text follows the order of the list, with Anna now behind Annika. The blank row is left
    // out, and the last entry is closed with "; " as well.
    EXPECT_EQ(picker.GetText(), u"Annika Holm <089 55>; Anna Berg <040 123>; "_qs);
}

} // namespace
