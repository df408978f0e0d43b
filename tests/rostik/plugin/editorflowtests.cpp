#include "rostik/model/contact/contactitem.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/plugin/viewfixture.h"
#include "support/modal.h"
#include "support/printers.h"
#include "support/screenshot.h"

#include <gmock/gmock.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using testing::ElementsAre;

constexpr int kYes = 0x4000;
constexpr std::int32_t kMemoryFull = std::int32_t(0x80300001);

const QString kMemoryFullText =
    u"Device memory is full. You have to delete some items before you can save this one."_qs;

class EditorFlow : public ContactViewTest
{
protected:
    void SetUp() override
    {
        CContactItem ann;
        ann.SetFirstName(u"Ann"_qs);
        ann.SetGeneralMobile(u"+1"_qs);
        ASSERT_EQ(ann.Save(phone->serial()), 0u);
        startWithContacts(1);
        ASSERT_TRUE(waitForIdle());
    }

    /// Opens the editor of the first row, as a double click does.
    QDialog* openFirst() const
    {
        const QModelIndex first = list()->model()->index(0, 0);
        EXPECT_TRUE(
            QMetaObject::invokeMethod(view(), "onDoubleClicked", Q_ARG(QModelIndex, first)));
        return editor();
    }

    QDialog* editor() const
    {
        for (QDialog* dialog : view()->findChildren<QDialog*>())
            if (dialog->inherits("CContactEditor") && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    bool modelIsUpdating() const
    {
        auto* filter = static_cast<QAbstractProxyModel*>(list()->model());
        return static_cast<CContactsModel*>(filter->sourceModel())->IsUpdating();
    }

    template<typename Widget>
    static Widget* in(QDialog* dialog, const QString& name)
    {
        return dialog->findChild<Widget*>(name);
    }

    QStringList boxes;
};

TEST_F(EditorFlow, ARefusedDeleteLeavesTheContactListed)
{
    QDialog* dialog = openFirst();
    ASSERT_TRUE(dialog);
    phone->failItem(std::int32_t(0x80100025));
    answerBox(&boxes, kYes);
    answerBox(&boxes);
    in<QPushButton>(dialog, u"deleteButton"_qs)->click();
    EXPECT_THAT(boxes, ElementsAre(u"Are you sure you want to delete the contact?"_qs,
                                   u"Failed to delete contact."_qs));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_FALSE(modelIsUpdating());
}

TEST_F(EditorFlow, AFullPhoneKeepsTheEditorOpenAndModifiedAlsoAfterYesAtClosing)
{
    QDialog* dialog = openFirst();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(in<QLineEdit>(dialog, u"companyEdit"_qs), u"Acme"_qs);
    phone->failItem(kMemoryFull);
    answerBox(&boxes);
    in<QPushButton>(dialog, u"saveButton"_qs)->click();
    EXPECT_THAT(boxes, ElementsAre(kMemoryFullText));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isWindowModified());
    EXPECT_FALSE(modelIsUpdating());

    boxes.clear();
    phone->failItem(kMemoryFull);
    answerBox(&boxes, kYes);
    answerBox(&boxes);
    dialog->close();
    EXPECT_THAT(boxes, ElementsAre(u"Do you want to save the changes?"_qs, kMemoryFullText));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isWindowModified());

    invoke("onRefresh");
    EXPECT_TRUE(waitForIdle());
}

TEST_F(EditorFlow, ASavedChangeReachesThePhoneAndTheList)
{
    QDialog* dialog = openFirst();
    ASSERT_TRUE(dialog);
    support::screenshot(*dialog, u"editor-from-view"_qs);
    QTest::keyClicks(in<QLineEdit>(dialog, u"companyEdit"_qs), u"Acme"_qs);
    in<QPushButton>(dialog, u"saveButton"_qs)->click();
    EXPECT_TRUE(support::waitUntil([&] { return !dialog->isVisible(); }));
    EXPECT_TRUE(support::waitUntil([&] {
        const QList<CContactItem*> contacts = listedContacts();
        const bool saved = contacts.size() == 1 && contacts.first()->GetCompany() == u"Acme"_qs;
        qDeleteAll(contacts);
        return saved;
    }));
}

} // namespace
