#include "tessaly/view/viewfixture.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "support/modal.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QLineEdit>

/// The message view beside the contact view, whose services it uses.
class WithContacts : public TessalyView
{
protected:
    void SetUp() override
    {
        workspace = std::make_unique<support::Workspace>(QStringList{"Tessaly", "Rostik"});
        workspace->start();
        workspace->selectView(kTessalyId);
        ASSERT_TRUE(waitUntilLoaded());
        settle();
    }

    static QWidget* shownWindow(const char* className)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits(className) && window->isVisible())
                return window;
        return nullptr;
    }
};

TEST_F(WithContacts, HandsTheSenderToTheContactEditor)
{
    selectMessages("lunch");
    trigger({"Tools", "Add Sender to Contacts..."});
    QWidget* editor = nullptr;
    ASSERT_TRUE(support::waitUntil([&] { return (editor = shownWindow("CContactEditor")); }));
    bool hasNumber = false;
    for (const QLineEdit* field : editor->findChildren<QLineEdit*>())
        hasNumber = hasNumber || field->text() == "+15552000001";
    EXPECT_TRUE(hasNumber);
    support::screenshot(*editor, "tessaly-add-sender");
    // Closing asks whether to keep the new contact.
    answerNextBox(CCommonMessageBox::No);
    editor->close();
    support::dropWaitingAnswers();
}
