// Messages written in the real workspace reach the phone, also when the phone goes in between.

#include "e2e/palisaderun.h"

#include "support/wait.h"

#include <QJsonObject>

namespace {

const QString kMessagesView = "{DCFE9F94-57A7-47a3-BF32-055264C02DBE}";
const QString kEditorTitle = "Kavrel Palisade - Message Editor - Test phone";
const QString kBoxTitle = "Kavrel Palisade - Message Editor";
constexpr int kSent = 3;
constexpr int kDrafts = 5;

/// A text message of the phone in that folder, to that number, with that text.
auto textMessage(int folder, const QString& number, const QString& text)
{
    return [=](const QJsonObject& message) {
        return message.value("folder").toInt() == folder && message.value("text").toString() == text
               && message.value("addresses").toArray().contains(number);
    };
}

} // namespace

class MessagesRun : public PalisadeRun
{
protected:
    /// File, New, Message, once the view has the phone and offers it; then the number and the
    /// text, and the focus stays in the text.
    QString writeMessage(const QString& number, const QString& text) const
    {
        const QString editor = openByMenu("f", {"n", "Down"}, kEditorTitle);
        if (editor.isEmpty() || !type(editor, number) || !press(editor, {"Tab"})
            || !type(editor, text))
            return {};
        return editor;
    }
};

TEST_F(MessagesRun, SendsOneAndKeepsAnotherThroughAnUnpluggedPhone)
{
    phone.deliver("+15552000001", "On my way");
    start(kMessagesView);

    // From the text, past Help and the picture, to Send.
    const QString first = writeMessage("+15550100", "Sent from the workspace");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(press(first, {"Tab", "Tab", "Tab", "space"}));
    EXPECT_TRUE(phoneGets("messages", textMessage(kSent, "+15550100", "Sent from the workspace")));
    EXPECT_TRUE(waitUntilGone(first));

    const QString second = writeMessage("+15550101", "Typed before the phone went");
    ASSERT_FALSE(second.isEmpty());
    phone.unplug();
    const QString box = waitForWindow(kBoxTitle);
    ASSERT_FALSE(box.isEmpty()) << "the editor says nothing of the phone that went";
    ASSERT_TRUE(press(box, {"Return"}));
    ASSERT_TRUE(waitUntilGone(box));
    phone.plug();

    // Saving waits until the editor has the phone again; then it closes.
    EXPECT_TRUE(support::waitUntil([&] {
        if (!isShown(second))
            return true;
        (void)press(second, {"ctrl+s"});
        return false;
    }));
    EXPECT_TRUE(
        phoneGets("messages", textMessage(kDrafts, "+15550101", "Typed before the phone went")));
}
