/*
 * Exercises the attachment dialogs on a message with two attachments, a business card in row 0 and
 * a calendar in row 1. The fixture builds that message anew for each test. A test makes a dialog
 * on the shared context, hands it the message with SetMessage and fills the list with
 * Refresh_List, then works the widgets, found by object name. The context carries what the dialogs
 * depend on from outside: the connected services and the borrowed card editing feature.
 */
#include "messages.h"

#include "support/resources.h"
#include "support/screenshot.h"
#include "tessaly/model/features/featureobjectcontainer_editbusinesscard.h"
#include "tessaly/model/media/servicehandler.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/attachmentfile_other.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/viewer/mev_attachmentdialog.h"
#include "viewapi/featureobject.h"

#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace viewertest;

namespace {

// The service handler and ServiceStatusChanged must get the same number, as the dialog passes over
// notices about other services.
constexpr qint32 kContactsService = 1202;

/// The contact view's card editor, as the borrowed feature answers: accepted or not, and the card.
class CardEditor : public QObject, public IFeatureObject
{
public:
    bool invokeFeature(const QVariant& parameters, QVariant& result) override
    {
        // The card is the second parameter. A shorter list gives an empty array here, as value()
        // answers a default past the end.
        shown.append(parameters.toList().value(1).toByteArray());
        result = QVariantList{accept, edited};
        // True even when the card is refused: the refusal travels as the first item of the result,
        // not as a failed call.
        return true;
    }
    QObject* getFeatureObject() override { return this; }
    QString getFeatureDescription() override { return {}; }
    QString getExtendedDescription() override { return {}; }
    QString getWhatsThisDescription() override { return {}; }
    QIcon getFeatureIcon() override { return {}; }
    QUuid getFeatureId() override { return CFeatureObjectContainer_EditBusinessCard::kFeatureId; }
    QList<QMetaType> getParameterTypes() override { return {}; }
    void releaseFeature() override {}

    bool accept = true;
    QByteArray edited;
    QList<QByteArray> shown;
};

class AttachmentDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a half-built fixture.
        ASSERT_TRUE(support::loadResourceLibrary("Tessaly_Kavrel"));
        message =
            receivedMessage({{.text = "hello"}}, "BEGIN:VCARD\r\nN:Smith;Anna\r\nEND:VCARD\r\n");
        // receivedMessage leaves the presentation unread, so it is parsed here, once for all
        // dialogs of the test.
        ASSERT_TRUE(message->ParseSmil());
        // A second attachment that is no card.
        auto* other = new CAttachmentFile_Other;
        other->SetData("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
        other->SetFilePath(QStringLiteral("meeting.vcs"));
        other->SetMimeType(QStringLiteral("text/x-vCalendar"));
        // Added after the card, which makes it the last attachment and row 1 of the list.
        message->AddAttachmentFile(other);
    }

    QPushButton* button(QWidget& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QLatin1String(name));
    }

    // Replaces the selection instead of extending it. The rows must exist, since item() answers
    // null past the end.
    void select(QListWidget* list, std::initializer_list<int> rows)
    {
        list->clearSelection();
        for (const int row : rows)
            list->item(row)->setSelected(true);
    }

    CContext context;
    std::unique_ptr<CMessageMMS> message;
};

} // namespace

TEST_F(AttachmentDialogs, OfferOnlyHelpAndOkInTheBase)
{
    AAttachmentDialog dialog(&context, nullptr);
    dialog.SetMessage(message.get(), nullptr);
    dialog.Refresh_List();
    // Needed before the checks below: children of a window that is not shown report isVisible() as
    // false, so the hidden buttons would pass whatever their state.
    dialog.show();
    EXPECT_EQ(dialog.findChild<QListWidget*>("mp_list")->count(), 2);
    for (const char* hidden : {"mp_buttonSaveToFile", "mp_buttonSaveToContacts",
                               "mp_buttonAddBusinessCard", "mp_buttonAddFile", "mp_buttonRemove"})
        EXPECT_FALSE(button(dialog, hidden)->isVisible()) << hidden;
    EXPECT_TRUE(button(dialog, "mp_buttonHelp")->isVisible());
    EXPECT_TRUE(button(dialog, "mp_buttonOk")->isVisible());
    button(dialog, "mp_buttonOk")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Whether the contacts button is shown depends on the service; whether it is enabled depends on
// the phone and the selection. Saving to a file needs a selection but no phone.
TEST_F(AttachmentDialogs, SaveCardsToContactsOnlyWithAPhoneAndTheService)
{
    context.GetServiceHandler()->SetServiceConnected(kContactsService, true);
    CMEV_AttachmentDialog dialog(&context, nullptr);
    dialog.SetMessage(message.get(), nullptr);
    dialog.Refresh_List();
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>("mp_list");
    QPushButton* contacts = button(dialog, "mp_buttonSaveToContacts");
    QPushButton* file = button(dialog, "mp_buttonSaveToFile");
    EXPECT_TRUE(contacts->isVisible());
    EXPECT_FALSE(file->isEnabled());

    select(list, {0});
    EXPECT_TRUE(file->isEnabled());
    EXPECT_FALSE(contacts->isEnabled());
    dialog.SetPhoneConnected(true);
    EXPECT_TRUE(contacts->isEnabled());
    support::screenshot(dialog, "viewer-attachments");

    QSignalSpy toContacts(&dialog, &CMEV_AttachmentDialog::SaveToContacts);
    QSignalSpy toFile(&dialog, &CMEV_AttachmentDialog::SaveToFile);
    // Both rows are selected, yet the contacts signal carries the card alone, while the file
    // signal carries both attachments.
    select(list, {0, 1});
    contacts->click();
    file->click();
    ASSERT_EQ(toContacts.count(), 1);
    const auto cards = toContacts[0][0].value<QList<AAttachmentFile*>>();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->GetFilePath(), "Anna.vcf");
    ASSERT_EQ(toFile.count(), 1);
    EXPECT_EQ(toFile[0][0].value<QList<AAttachmentFile*>>(),
              message->GetAttachments(CMessageMMS::kCardsAndOthers));

    // Changing the handler does not touch the button by itself. The notice for service 7 leaves it
    // shown, and only the one for the contacts service makes the dialog look again.
    context.GetServiceHandler()->SetServiceConnected(kContactsService, false);
    dialog.ServiceStatusChanged(7);
    EXPECT_TRUE(contacts->isVisible());
    dialog.ServiceStatusChanged(kContactsService);
    EXPECT_FALSE(contacts->isVisible());
}

// An edit reaches the attachment only if the editor accepted it and gave back a card that is not
// empty.
TEST_F(AttachmentDialogs, OpenACardInTheContactViewsEditorAndKeepWhatWasAccepted)
{
    CardEditor editor;
    CFeatureObjectContainer_EditBusinessCard feature(&editor, nullptr);
    context.SetEditBusinessCardFeature(&feature);
    CMEV_AttachmentDialog dialog(&context, nullptr);
    dialog.SetMessage(message.get(), nullptr);
    dialog.Refresh_List();
    auto* list = dialog.findChild<QListWidget*>("mp_list");
    AAttachmentFile* card = message->GetAttachments(CMessageMMS::kCardsAndOthers).first();
    // A copy of the bytes, which stays as it is when the attachment's data is replaced later.
    const QByteArray original = card->GetData();

    dialog.ItemDoubleClicked(list->item(1));
    EXPECT_TRUE(editor.shown.isEmpty());
    editor.accept = false;
    editor.edited = "BEGIN:VCARD\r\nN:Other\r\nEND:VCARD\r\n";
    dialog.ItemDoubleClicked(list->item(0));
    EXPECT_EQ(card->GetData(), original);
    editor.accept = true;
    // Accepted but empty: the old card must stay rather than be wiped.
    editor.edited.clear();
    dialog.ItemDoubleClicked(list->item(0));
    EXPECT_EQ(card->GetData(), original);
    editor.edited = "BEGIN:VCARD\r\nN:Smith;Anne\r\nEND:VCARD\r\n";
    dialog.ItemDoubleClicked(list->item(0));
    EXPECT_EQ(card->GetData(), editor.edited);
    // Three entries for four double clicks, as the calendar never reached the editor. All hold the
    // original, because the third call was shown the card before its own edit was stored.
    EXPECT_EQ(editor.shown, QList<QByteArray>(3, original));
}

// The list is not refreshed after the removal, so it still has two rows while the message has one
// attachment.
TEST_F(AttachmentDialogs, IgnoreRowsThatTheMessageNoLongerHas)
{
    CMEV_AttachmentDialog dialog(&context, nullptr);
    dialog.SetMessage(message.get(), nullptr);
    dialog.Refresh_List();
    auto* list = dialog.findChild<QListWidget*>("mp_list");
    AAttachmentFile* last = message->GetAttachments(CMessageMMS::kCardsAndOthers).last();
    ASSERT_TRUE(message->RemoveAttachmentFile(last));
    // Removing an attachment hands it back to the caller, who must free it.
    delete last;
    select(list, {1});
    QSignalSpy toFile(&dialog, &CMEV_AttachmentDialog::SaveToFile);
    button(dialog, "mp_buttonSaveToFile")->click();
    EXPECT_EQ(toFile.count(), 0);
    // Nothing to compare here: the call must merely return without reaching for the deleted
    // attachment.
    dialog.ItemDoubleClicked(list->item(1));
}
