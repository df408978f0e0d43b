// A contact made and changed in the real workspace reaches the phone, and a message can be
// written to it.

#include "e2e/palisaderun.h"

#include <QJsonObject>

namespace {

const QString kContactsView = "{DA479C8F-72DA-407a-BF46-1FD318D8D29F}";
const QString kContactEditorTitle = "New Contact - Test phone";
const QString kMessageEditorTitle = "Kavrel Palisade - Message Editor - Test phone";
constexpr int kSent = 3;

bool holdsValue(const QJsonObject& contact, const QString& value)
{
    for (const QJsonValue& field : contact.value("fields").toArray())
        if (field.toObject().value("value").toString() == value)
            return true;
    return false;
}

} // namespace

class ContactsRun : public PalisadeRun
{
};

TEST_F(ContactsRun, MakesAContactGivesItANumberAndWritesAMessageToIt)
{
    start(kContactsView);

    // File, New, Contact, once the view has read the phone and offers it.
    const QString editor = openByMenu("f", {"n"}, kContactEditorTitle);
    ASSERT_FALSE(editor.isEmpty());
    ASSERT_TRUE(type(editor, "Nadia") && press(editor, {"Tab"}) && type(editor, "Kowalska"));
    ASSERT_TRUE(press(editor, {"ctrl+s"}));
    EXPECT_TRUE(phoneGets("contacts", [](const QJsonObject& contact) {
        return contact.value("name").toString() == "Nadia Kowalska";
    }));
    ASSERT_TRUE(waitUntilGone(editor));

    // The list has chosen the new contact; Ctrl+O edits it. From the first name, past the last
    // name, the job title and the company, to the mobile number.
    ASSERT_TRUE(press(mainWindow(), {"ctrl+o"}));
    const QString again = waitForWindow("Nadia Kowalska - Test phone");
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(press(again, {"Tab", "Tab", "Tab", "Tab"}) && type(again, "+15550199"));
    ASSERT_TRUE(press(again, {"ctrl+s"}));
    EXPECT_TRUE(phoneGets("contacts", [](const QJsonObject& contact) {
        return contact.value("name").toString() == "Nadia Kowalska"
               && holdsValue(contact, "+15550199");
    }));
    ASSERT_TRUE(waitUntilGone(again));

    // File, Send, "New Message to Contact...", which the number the contact now has allows.
    const QString message = openByMenu("f", {"s"}, kMessageEditorTitle);
    ASSERT_FALSE(message.isEmpty());
    ASSERT_TRUE(type(message, "Welcome, Nadia"));
    ASSERT_TRUE(press(message, {"Tab", "Tab", "Tab", "space"}));
    EXPECT_TRUE(phoneGets("messages", [](const QJsonObject& sent) {
        return sent.value("folder").toInt() == kSent
               && sent.value("addresses").toArray().contains("+15550199")
               && sent.value("text").toString() == "Welcome, Nadia";
    }));
}
