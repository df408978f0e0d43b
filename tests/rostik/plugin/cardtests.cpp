/*
 * Follows business cards through the contact editor: from a file named on the command line, from a
 * message, and for a contact whose phone goes away while it is being edited. The cards are written
 * and read back by Python's vobject, so the program's vCard code is checked against another
 * implementation. The editor is found among the view's child dialogs by its class name and worked
 * through its named fields, and changes of phone are awaited before the next step.
 */
#include "rostik/model/contact/contactitem.h"
#include "rostik/plugin/viewfixture.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "viewapi/featureobject.h"
#include "viewapi/sharefeature.h"

#include <gmock/gmock.h>

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using testing::ElementsAre;

// Names the feature that the view shares for showing a card; the feature has to report the same
// id.
const QUuid kEditBusinessCard(u"{52E1AB65-44A5-49e4-91F5-BBDAF100B453}"_qs);

/// A card as another program writes it.
QByteArray vobjectCard()
{
    const auto written = support::runPython(u"import vobject\n"
                                            "card = vobject.vCard()\n"
                                            "card.add('n').value = vobject.vcard.Name("
                                            "family='Nakamura', given='Emi')\n"
                                            "card.add('fn').value = 'Emi Nakamura'\n"
                                            "tel = card.add('tel')\n"
                                            "tel.value = '+81312345678'\n"
                                            "tel.type_param = 'CELL'\n"
                                            "print(card.serialize(), end='')\n"_qs);
    // An EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns one. On a failure the caller gets whatever output there was.
    EXPECT_EQ(written.exitCode, 0) << written.errors.constData();
    return written.output;
}

class Cards : public ContactViewTest
{
protected:
    // Returns the first visible editor, or null when there is none. Hidden ones are passed over,
    // because a closed editor may still be a child of the view.
    QDialog* editor() const
    {
        for (QDialog* dialog : view()->findChildren<QDialog*>())
            if (dialog->inherits("CContactEditor") && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        return support::writeFile(folder.filePath(name), bytes);
    }

    // Holds the card files of one test and is removed with the fixture.
    QTemporaryDir folder;
    QStringList boxes;
};

TEST_F(Cards, OpensAVCardFileFromTheCommandLineAndSavesItBack)
{
    // With no phone connected, the fields and the saving have to work on the file alone.
    phone->unplug();
    workspace.start();
    const QString path = write(u"emi.vcf"_qs, vobjectCard());
    EXPECT_EQ(workspace.command({kViewId.toString(), u"1"_qs, path}), 0);
    // The command may return before the editor is open, so the editor is awaited.
    ASSERT_TRUE(support::waitUntil([&] { return editor(); }));
    QDialog* dialog = editor();
    EXPECT_EQ(dialog->findChild<QLineEdit*>(u"lnameEdit"_qs)->text(), u"Nakamura"_qs);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(u"mobileEdit"_qs)->text(), u"+81312345678"_qs);
    support::screenshot(*dialog, u"editor-vcard-file"_qs);

    auto* company = dialog->findChild<QLineEdit*>(u"companyEdit"_qs);
    ASSERT_TRUE(company->isEnabled());
    // Typed as keystrokes, so that the field counts as modified by the user, which setText would
    // not do.
    QTest::keyClicks(company, u"Kumo"_qs);
    dialog->findChild<QPushButton*>(u"saveButton"_qs)->click();
    EXPECT_TRUE(support::waitUntil([&] { return !dialog->isVisible(); }));

    const auto read = support::runPython(u"import sys, vobject\n"
                                         "card = vobject.readOne(open(sys.argv[1]).read())\n"
                                         "print(card.org.value[0], card.n.value.family)\n"_qs,
                                         {path});
    // Kumo is the new field and Nakamura an old one, so the save went to the same file and kept
    // what it held.
    EXPECT_EQ(read.output.trimmed(), "Kumo Nakamura") << read.errors.constData();
}

TEST_F(Cards, ACardFromAMessageShowsReadOnly)
{
    workspace.start();
    workspace.selectView(kViewId);
    auto* share = qobject_cast<IShareFeature*>(view());
    // The feature is reached through the interface, as another view would do it.
    IFeatureObject* feature = share->shareFeature(kEditBusinessCard);
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->getFeatureId(), kEditBusinessCard);

    bool readOnly = false;
    bool saveHidden = false;
    // The feature shows the card in a modal dialog and returns after it has closed, so the state
    // is read inside and kept in the two flags.
    support::whenModal<QDialog>([&](QDialog& dialog) {
        readOnly = !dialog.findChild<QLineEdit*>(u"lnameEdit"_qs)->isEnabled();
        saveHidden = dialog.findChild<QPushButton*>(u"saveButton"_qs)->isHidden();
        dialog.close();
    });
    QVariant result;
    // The answer is false even though the card was shown; the outcome is in `result`.
    EXPECT_FALSE(feature->invokeFeature(
        QVariantList{QVariant::fromValue(workspace.window()), vobjectCard()}, result));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(saveHidden);
    EXPECT_EQ(result.toList(), QVariantList{false});

    // Bytes that are no card are refused with no dialog answered, and a null window is accepted.
    EXPECT_FALSE(feature->invokeFeature(QVariantList{QVariant(), QByteArray("junk")}, result));
    EXPECT_EQ(result.toList(), QVariantList{false});
}

TEST_F(Cards, UnpluggingWarnsOnceAndASaveAfterwardsCreatesADeletedContactAnew)
{
    CContactItem ann;
    ann.SetFirstName(u"Ann"_qs);
    // `ann` stays in use after the save, so that the same contact can be deleted from the phone
    // further down.
    ASSERT_EQ(ann.Save(phone->serial()), 0u);
    startWithContacts(1);
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onDoubleClicked",
                                          Q_ARG(QModelIndex, list()->model()->index(0, 0))));
    // Guarded, since the editor may be destroyed as it closes; the wait after the save accepts
    // both a hidden and a deleted one.
    const QPointer<QDialog> dialog = editor();
    ASSERT_TRUE(dialog);
    auto* company = dialog->findChild<QLineEdit*>(u"companyEdit"_qs);
    // Without a change there would be nothing to save and so nothing to warn about.
    QTest::keyClicks(company, u"Acme"_qs);

    answerBox(&boxes);
    phone->unplug();
    ASSERT_TRUE(support::waitUntil([&] { return !company->isEnabled(); }));
    // The warning follows the workspace's change of phone.
    ASSERT_TRUE(support::waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_THAT(boxes, ElementsAre(u"Connect a device to save changes to this contact"_qs));

    phone->plug();
    ASSERT_TRUE(support::waitUntil([&] { return company->isEnabled(); }));
    // The view reads the phone again once it is back. Deleting the contact while that read
    // still lists it would fail the read, whose warning would then wait behind the save.
    ASSERT_TRUE(waitForIdle());
    // Deleted directly on the phone, so the editor still holds a contact that no longer exists
    // there.
    ASSERT_TRUE(ann.Delete(phone->serial()));
    dialog->findChild<QPushButton*>(u"saveButton"_qs)->click();
    EXPECT_TRUE(support::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    EXPECT_TRUE(support::waitUntil([&] {
        const QList<CContactItem*> contacts = listedContacts();
        // Looks for the company typed before the phone went away, which also shows that the change
        // outlived the unplugging.
        const bool anew = std::any_of(contacts.cbegin(), contacts.cend(), [](CContactItem* c) {
            return c->GetCompany() == u"Acme"_qs;
        });
        qDeleteAll(contacts);
        return anew;
    }));
    // One contact: the save made a new one in place of the deleted Ann, and made it once.
    EXPECT_EQ(phone->dump(u"contacts"_qs).size(), 1);
}

} // namespace
