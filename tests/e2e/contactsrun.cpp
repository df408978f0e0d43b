// A contact made in the real workspace reaches the phone, and a message can be written to it.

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

TEST_F(ContactsRun, MakesAContactAndWritesAMessageToIt)
{
    start(kContactsView);

    ASSERT_TRUE(chooseMenu("f", {"n"}));
    const QString editor = waitForWindow(kContactEditorTitle);
    ASSERT_FALSE(editor.isEmpty());
    // First and last name, then past the job title and the company to the mobile number.
    ASSERT_TRUE(type(editor, "Nadia") && press(editor, {"Tab"}) && type(editor, "Kowalska"));
    ASSERT_TRUE(press(editor, {"Tab", "Tab", "Tab"}) && type(editor, "+15550199"));
    ASSERT_TRUE(press(editor, {"ctrl+s"}));
    EXPECT_TRUE(phoneGets("contacts", [](const QJsonObject& contact) {
        return contact.value("name").toString() == "Nadia Kowalska"
               && holdsValue(contact, "+15550199");
    }));
    ASSERT_TRUE(waitUntilGone(editor));

    // File, Send, "New Message to Contact...", once the list has chosen the contact it was given.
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
