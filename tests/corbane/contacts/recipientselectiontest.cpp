#include "corbane/contacts/samplecontacts.h"
#include "corbane/recipients/contactslist.h"
#include "corbane/recipients/recipientsfield.h"
#include "corbane/recipients/res.h"
#include "corbane/recipients/selectnumberpopup.h"
#include "styleapi/corvix.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace phone::field;
using Recipients = QVector<QPair<CContact*, QString>>;

/// Works the dialog as a user would.
class User
{
public:
    explicit User(QDialog& dialog)
        : dialog(dialog)
    {}

    QStringList rows() const
    {
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names.append(list->model()->index(row, 0).data().toString());
        return names;
    }

    QModelIndex row(const QString& name) const
    {
        return list->model()->index(int(rows().indexOf(name)), 0);
    }

    void doubleClick(const QModelIndex& index) const
    {
        const QPoint point = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        support::processPendingEvents();
    }

    void filter(const QString& text, const QStringList& expected) const
    {
        find->setText(text);
        EXPECT_TRUE(support::waitUntil([&] { return rows() == expected; }));
    }

    QString chosen() const { return field->toPlainText().remove(u'\u200D').trimmed(); }

    QPoint pointOf(const QString& name) const
    {
        QTextCursor cursor(field->document());
        cursor.setPosition(int(field->toPlainText().indexOf(name)) + 1);
        return field->cursorRect(cursor).center();
    }

    void chooseInPopup(const QString& name, int stepsDown) const
    {
        QTimer::singleShot(0, [stepsDown] {
            QWidget* popup = QApplication::activePopupWidget();
            for (int step = 0; step < stepsDown; ++step)
                QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, pointOf(name), {});
        QApplication::sendEvent(field->viewport(), &event);
    }

    void press(const char* button) const { dialog.findChild<QPushButton*>(button)->click(); }

    QDialog& dialog;
    CContactsList* list = dialog.findChild<CContactsList*>();
    CRecipientsField* field = dialog.findChild<CRecipientsField*>();
    QLineEdit* find = dialog.findChild<QLineEdit*>();
};

class RecipientSelection : public testing::Test
{
protected:
    RecipientSelection() { manager->addGroup(u"Team", {2, 3}); }

    bool selectRecipients(Recipients& recipients, const std::function<void(User)>& act)
    {
        support::whenModal([&](QDialog& dialog) { act(User(dialog)); });
        return CRES::SelectRecipients(nullptr, "Kavrel Palisade", manager.get(), ERecipientNumbers,
                                      recipients);
    }

    std::unique_ptr<SampleContacts> manager = std::make_unique<SampleContacts>();
    CContact* zoe =
        manager->addContact({{kFirstName, u"zoe"}, {kHomePhone, u"10"}, {kCarPhone, u"11"}});
    CContact* odd = manager->addContact({{kFirstName, u"A;B"}, {kHomePhone, u"20"}});
    CContact* carl =
        manager->addContact({{kFirstName, u"Carl"}, {kHomePhone, u"30"}, {kBusinessMobile, u"31"}});
    CContact* bert = manager->addContact({{kFirstName, u"bert"}, {kHomePhone, u"40"}});
    CContact* mail = manager->addContact({{kFirstName, u"Mail"}, {kHomeEmail, u"a@b.c"}});
    const QStringList everyone = {"A;B", "bert", "Carl", "Team", "zoe"};
};

TEST_F(RecipientSelection, ReturnsThePairsInTheOrderOfChoosing)
{
    Recipients recipients = {{nullptr, "555"}};
    EXPECT_TRUE(selectRecipients(recipients, [&](User user) {
        EXPECT_EQ(user.rows(), everyone);
        user.filter("ZO", {"zoe"});
        user.doubleClick(user.row("zoe"));
        user.doubleClick(user.list->model()->index(1, 0, user.row("zoe")));
        user.filter({}, everyone);
        user.doubleClick(user.row("A;B"));
        user.doubleClick(user.row("Team"));
        EXPECT_EQ(user.chosen(), "555; zoe; A;B; Carl; bert;");
        EXPECT_FALSE(user.row("Team").flags().testFlag(Qt::ItemIsEnabled));
        EXPECT_FALSE(user.row("bert").flags().testFlag(Qt::ItemIsEnabled));

        user.chooseInPopup("Carl", 1);
        QTest::mouseClick(user.field->viewport(), Qt::LeftButton, {}, user.pointOf("A;B"));
        QTest::keyClick(user.field, Qt::Key_Backspace);
        EXPECT_EQ(user.chosen(), "555; zoe; Carl; bert;");
        user.press("m_buttonOK");
    }));
    EXPECT_EQ(recipients, Recipients({{nullptr, "555"}, {zoe, "11"}, {carl, "30"}, {bert, "40"}}));
}

TEST_F(RecipientSelection, CancelChangesNothing)
{
    Recipients recipients = {{odd, "20"}, {carl, "31"}};
    EXPECT_FALSE(selectRecipients(recipients, [](User user) {
        user.chooseInPopup("Carl", 2);
        EXPECT_EQ(user.chosen(), "A;B;") << "Clear follows Carl's one free number";
        user.press("m_buttonCancel");
    }));
    EXPECT_EQ(recipients, Recipients({{odd, "20"}, {carl, "31"}}));
}

TEST_F(RecipientSelection, TheFindFieldDrivesTheListAndLeavesTheDialogOpen)
{
    Recipients recipients;
    EXPECT_TRUE(selectRecipients(recipients, [](User user) {
        for (const auto key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return})
            QTest::keyClick(user.find, key);
        EXPECT_TRUE(user.dialog.isVisible());
        user.press("m_buttonOK");
    }));
    EXPECT_EQ(recipients, Recipients({{bert, "40"}}));
}

TEST_F(RecipientSelection, TheFieldTakesNoTextAndRemovesWholeRecipients)
{
    Recipients recipients = {{odd, "20"}, {bert, "40"}, {zoe, "10"}, {nullptr, "40"}};
    selectRecipients(recipients, [](User user) {
        QTest::keyClicks(user.field, "typed");
        QApplication::clipboard()->setText("pasted");
        user.field->paste();
        QInputMethodEvent composed;
        composed.setCommitString("composed");
        QApplication::sendEvent(user.field, &composed);
        EXPECT_EQ(user.chosen(), "A;B; bert; zoe;");

        // Over the space and the joiner, on to the run, and away with it.
        for (int count = 0; count < 4; ++count)
            QTest::keyClick(user.field, Qt::Key_Backspace);
        EXPECT_EQ(user.chosen(), "A;B; bert;");

        user.field->selectAll();
        QTest::keyClick(user.field, Qt::Key_Delete);
        EXPECT_TRUE(user.field->document()->isEmpty());
        user.press("m_buttonOK");
    });
    EXPECT_TRUE(recipients.isEmpty());
}

TEST_F(RecipientSelection, SurvivesTheLossOfItsManager)
{
    Recipients recipients = {{bert, "40"}};
    selectRecipients(recipients, [&](User user) {
        manager.reset();
        EXPECT_TRUE(user.rows().isEmpty());
        QTest::keyClick(&user.dialog, Qt::Key_F5);
        user.press("m_buttonOK");
    });
    EXPECT_EQ(recipients, Recipients({{nullptr, "40"}}));
}

TEST_F(RecipientSelection, ChoosesOneContactOrSeveral)
{
    CContact* contact = nullptr;
    support::whenModal([](QDialog& dialog) {
        const User user(dialog);
        EXPECT_FALSE(user.field->isVisible());
        user.doubleClick(user.row("Mail"));
    });
    EXPECT_TRUE(CRES::SelectContact(nullptr, "Title", manager.get(), contact));
    EXPECT_EQ(contact, mail);

    QVector<CContact*> contacts = {bert};
    support::whenModal([](QDialog& dialog) {
        const User user(dialog);
        user.doubleClick(user.row("zoe"));
        user.doubleClick(user.row("Team"));
        user.press("m_buttonOK");
    });
    EXPECT_TRUE(CRES::SelectContacts(nullptr, "Title", manager.get(), contacts));
    EXPECT_EQ(contacts, QVector<CContact*>({bert, zoe, carl}));
}

TEST_F(RecipientSelection, TabInThePopupChoosesTheHighlightedNumber)
{
    CSelectNumberPopup popup;
    const QSignalSpy tabbed(&popup, &CSelectNumberPopup::ForwardtabPressed);
    QTimer::singleShot(0, [&] {
        QTest::keyClick(&popup, Qt::Key_Down);
        QTest::keyClick(&popup, Qt::Key_Tab);
    });
    EXPECT_EQ(popup.SelectNumber(zoe, {}, ERecipientAll, "10", true, {"10"}), "11");
    EXPECT_FALSE(popup.ClearSelected());
    EXPECT_EQ(tabbed.size(), 1);
}

TEST_F(RecipientSelection, AnOpenedContactStaysOpenUnderTheSuitesStyle)
{
    ASSERT_TRUE(QApplication::setStyle(corvix::kStyleKey));
    Recipients recipients;
    selectRecipients(recipients, [](User user) {
        support::screenshot(user.dialog, "recipients-empty");
        user.doubleClick(user.row("Carl"));
        user.doubleClick(user.list->model()->index(0, 0, user.row("Carl")));
        user.doubleClick(user.row("bert"));
        EXPECT_TRUE(user.list->isExpanded(user.row("Carl")));
        support::screenshot(user.dialog, "recipients");
        user.press("m_buttonCancel");
    });
    qApp->setStyleSheet({});
    QApplication::setStyle("Fusion");
}

} // namespace
