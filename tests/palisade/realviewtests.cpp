// The frame with the installed message and contact views, which meet only through it.

#include "rostik/model/contact/contactitem.h"
#include "support/phone/virtualphone.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "support/workspace/workspace.h"

#include <QAction>
#include <QApplication>
#include <QTextEdit>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

const QUuid kContactsId(u"{DA479C8F-72DA-407a-BF46-1FD318D8D29F}"_qs);

/// The top-level window of that class that is shown, or null.
QWidget* shownWindow(const char* className)
{
    // `inherits` compares class names through Qt's meta-object and accepts derived classes too, so
    // the test needs no header of the window it looks for.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->inherits(className))
            return window;
    }
    return nullptr;
}

/// The texts of the window's text fields, one line each.
QString textsIn(const QWidget& window)
{
    QStringList texts;
    for (const QTextEdit* edit : window.findChildren<QTextEdit*>())
        texts.append(edit->toPlainText());
    return texts.join(u'\n');
}

} // namespace

TEST(RealViews, ANewMessageToAContactOpensTheEditorWithTheNumber)
{
    support::VirtualPhone phone;
    CContactItem ann;
    ann.SetFirstName(u"Ann"_qs);
    ann.SetGeneralMobile(u"+15550100"_qs);
    // Saved before the workspace starts, so the contact is already on the phone when the view
    // loads. Its row is the one that the test waits for.
    ASSERT_EQ(ann.Save(phone.serial()), 0u);

    support::Workspace workspace({u"Tessaly"_qs, u"Rostik"_qs});
    workspace.start();
    workspace.selectView(kContactsId);
    auto* list = workspace.plugin(kContactsId)->findChild<QTreeView*>();
    // The list fills with a delay. Without the wait, index (0, 0) could be invalid and nothing
    // would be selected.
    ASSERT_TRUE(support::waitUntil([&] { return list->model()->rowCount() == 1; }));
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);

    QAction* message =
        workspace.menuAction({u"File"_qs, u"Send"_qs, u"New Message to Contact..."_qs});
    // Stops here when there is no such entry, since the next line uses the pointer.
    ASSERT_TRUE(message);
    message->trigger();

    QWidget* editor = nullptr;
    // The condition also stores the window it finds, so `editor` is set once the wait succeeds.
    ASSERT_TRUE(support::waitUntil([&] { return (editor = shownWindow("CMEE")) != nullptr; }));
    support::screenshot(*editor, u"palisade-message-to-contact"_qs);
    const QString texts = textsIn(*editor);
    // The recipient may appear by number or by name; either will do. A failure prints the texts
    // found.
    EXPECT_TRUE(texts.contains(u"+15550100") || texts.contains(u"Ann")) << qPrintable(texts);
    editor->close();
}
