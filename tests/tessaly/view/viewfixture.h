#pragma once

#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/wait.h"
#include "support/workspace/workspace.h"

#include <QStringList>

#include <gmock/gmock.h>

#include <functional>
#include <memory>

class QAbstractItemView;
class QListView;
class QPushButton;
class QTreeView;

/// The message view in Palisade, with a virtual phone that holds seeded contacts and messages.
/// The view is the plug-in's, loaded at run time, so the tests reach it as the user does: through
/// its widgets, their models and its named slots.
class TessalyView : public testing::Test
{
protected:
    static inline const QUuid kTessalyId{"{DCFE9F94-57A7-47a3-BF32-055264C02DBE}"};
    static constexpr int kContacts = 5;
    static constexpr int kMessages = 8;

    TessalyView();
    ~TessalyView() override;

    /// Starts Palisade, shows the view and waits until the phone's folders are loaded.
    void start();
    /// Closes Palisade and starts it again, as the user would.
    void restart();
    bool waitUntilLoaded();
    /// Waits until the folders and messages that the view reads have arrived.
    void settle() const;

    QWidget* view() const;
    QWidget* list() const;
    QWidget* pane() const;
    QListView* folderList() const;
    QTreeView* rows() const;
    QPushButton* button(const char* name) const;
    /// The view's manager of the phone's messages; the view holds its own copy of the class.
    QObject* messageManager() const;

    /// The texts of the folder list, as shown.
    QStringList folderTexts() const;
    /// Makes the folder of that name current, as a click would.
    void selectFolder(const QString& name) const;
    /// The name of the folder shown; empty without one.
    QString currentFolder() const;
    /// The texts of a column of the message list, in the order shown.
    QStringList column(int column) const;
    /// Whether the first row whose text in the Message column contains `part` is in bold, as an
    /// unread message is.
    bool isShownBold(const QString& part) const;
    /// Selects the rows whose text in the Message column contains `part`.
    void selectMessages(const QString& part) const;
    /// The same, keeping the rows already selected.
    void selectMessagesToo(const QString& part) const;

    /// Answers the next message box with the button; its text joins `boxTexts`.
    void answerNextBox(int button);
    /// Answers the next file dialog with the path, typed into its name field.
    void answerFileDialog(const QString& path);
    /// Answers the next folder dialog with the folder it opens at; `meanwhile` runs while the
    /// dialog is open, before the answer.
    void acceptFolderDialog(std::function<void()> meanwhile = {});
    /// Triggers an entry of the menu bar, such as {"File", "Export..."}.
    void trigger(const QStringList& menuPath) const;
    /// Drops a drag of the selected messages on the folder list's row of that folder.
    void dropSelectionOnFolder(const QString& name, Qt::MouseButtons buttons = Qt::LeftButton);
    /// Drops the files on the row of that folder.
    void dropFilesOnFolder(const QString& name, const QStringList& files);

    /// The phone's own record of its messages, or of its folders.
    QJsonArray phoneMessages() const { return phone.dump("messages"); }
    QStringList phoneFolderNames() const;

    support::VirtualPhone phone;
    QStringList boxTexts;
    std::unique_ptr<support::Workspace> workspace;
};
