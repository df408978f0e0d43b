/*
 * Drives the message view as a user would: it finds widgets by object name, reads and selects rows
 * through their item models, and sends key, drop and menu actions. The phone is seeded on
 * construction, start() then opens the workspace, and the destructor closes it. Widgets are looked
 * up anew on each call, so the helpers stay valid after restart(). Answers to modal dialogs work
 * the other way round from the rest: they are registered first and run later, so a test must queue
 * them before the action that opens the dialog.
 */
#include "tessaly/view/viewfixture.h"

#include "tessaly/list/messagesmodel.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QFont>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

TessalyView::TessalyView()
{
    // The phone is filled before a workspace exists, so the first load already finds the 5
    // contacts and 8 messages.
    phone.seed(kContacts, kMessages);
}

/// Answers each message box that is shown No, or closes it when it has no No, until the waiting
/// answers are dropped.
static void declineEveryBox()
{
    support::whenModal<CCommonMessageBox>([](CCommonMessageBox& box) {
        if (QAbstractButton* no = box.button(CCommonMessageBox::No))
            no->click();
        else
            box.reject();
        // An answer serves one box, so the handler registers the next one. This call happens after
        // a box was answered, hence it does not recurse without end.
        declineEveryBox();
    });
}

TessalyView::~TessalyView()
{
    // There is nothing to close when the test never started a workspace or its window is already
    // gone.
    if (!workspace || !workspace->window())
        return;
    // A test that stops at a failed check may leave an editor open, whose question on closing
    // would wait for ever. No saves nothing; where No keeps the editor, the frame ends it with
    // the view.
    support::dropWaitingAnswers();
    // Answers left over from the test were dropped just before, or one of them could take a box in
    // place of this handler. The handler keeps renewing itself, so it has to be dropped as well
    // once the workspace is closed.
    declineEveryBox();
    workspace->close();
    support::dropWaitingAnswers();
}

// A failed ASSERT in here leaves this function but not the calling test, which goes on with its
// next line.
void TessalyView::start()
{
    workspace = std::make_unique<support::Workspace>(QStringList{"Tessaly"});
    workspace->start();
    workspace->selectView(kTessalyId);
    ASSERT_TRUE(waitUntilLoaded());
    // Once every message is read, the view follows the phone's changes with two connections.
    ASSERT_TRUE(support::waitUntil([this] { return phone.openHandleCount() >= 2; }));
    settle();
}

void TessalyView::restart()
{
    ASSERT_TRUE(workspace->close());
    // The assignment in start() would build the new workspace before destroying the old one, so
    // the old one is released here first. The phone object is kept, and with it all that the first
    // run changed on it.
    workspace.reset();
    start();
}

bool TessalyView::waitUntilLoaded()
{
    // The order of the conditions matters: currentFolder() and rows() look through the pane and
    // the view, so both must exist first. A listed row is required, so with an empty Inbox this
    // would run into the timeout.
    return support::waitUntil([this] {
        return pane() && view() && currentFolder() == u"Inbox" && rows()->model()->rowCount() > 0;
    });
}

void TessalyView::settle() const
{
    // The refresh command is disabled while a load runs.
    EXPECT_TRUE(support::waitUntil([this] {
        // Events are handled before each look at the button, so that a load already queued can
        // disable it first. The call after the wait then delivers what the end of the load has
        // queued.
        support::processPendingEvents();
        return button("mp_buttonRefresh")->isEnabled();
    }));
    support::processPendingEvents();
}

QWidget* TessalyView::view() const
{
    // qobject_cast gives null for a missing plug-in as well as for one that is not a widget. Apart
    // from pane() and folderList(), the lookups below go through this result and need it to be
    // set.
    return qobject_cast<QWidget*>(workspace->plugin(kTessalyId));
}

QWidget* TessalyView::list() const
{
    return view()->findChild<QWidget*>("mp_list");
}

QWidget* TessalyView::pane() const
{
    // Searched from the main window and not from view(), so the pane is found even though it need
    // not lie inside the view.
    return workspace->window() ? workspace->window()->findChild<QWidget*>("MessagesSubnavigation")
                               : nullptr;
}

QListView* TessalyView::folderList() const
{
    return pane()->findChild<QListView*>("mp_listMessages");
}

QTreeView* TessalyView::rows() const
{
    return list()->findChild<QTreeView*>();
}

QPushButton* TessalyView::button(const char* name) const
{
    return view()->findChild<QPushButton*>(name);
}

QObject* TessalyView::messageManager() const
{
    // Compares the class by name because qobject_cast compares meta-object addresses, which differ
    // between the test's copy of the class and the view's. Direct children alone are looked at.
    for (QObject* child : view()->children()) {
        if (child->inherits("CMessageManager"))
            return child;
    }
    return nullptr;
}

QStringList TessalyView::folderTexts() const
{
    QStringList texts;
    const QAbstractItemModel* model = folderList()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data().toString());
    return texts;
}

void TessalyView::selectFolder(const QString& name) const
{
    const QAbstractItemModel* model = folderList()->model();
    // The edit role holds the bare name, while the display text of the same row also carries the
    // counts. If no row matches, the current folder stays as it was, so a caller that depends on
    // the change checks currentFolder() afterwards.
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(Qt::EditRole).toString() == name)
            folderList()->setCurrentIndex(model->index(row, 0));
}

QString TessalyView::currentFolder() const
{
    return pane() ? folderList()->currentIndex().data(Qt::EditRole).toString() : QString();
}

/// Rows below group rows, in the order in which they are shown.
static void collectRows(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                        QStringList& texts)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, column, parent);
        // In a tree model children hang below column 0, so that column is asked for them whatever
        // column is wanted. A group with two messages followed by a group with one gives three
        // texts, and none for the groups themselves.
        if (model.hasChildren(model.index(row, 0, parent)))
            collectRows(model, model.index(row, 0, parent), column, texts);
        else
            texts.append(index.data().toString());
    }
}

QStringList TessalyView::column(int column) const
{
    QStringList texts;
    collectRows(*rows()->model(), {}, column, texts);
    return texts;
}

/// The first row below `parent` whose text in the column contains `part`.
static QModelIndex findRow(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                           const QString& part)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex first = model.index(row, 0, parent);
        // A group without a match yields an invalid index, and the loop then goes on with the next
        // row instead of ending the search.
        const QModelIndex found = model.hasChildren(first) ? findRow(model, first, column, part)
                                                           : model.index(row, column, parent);
        if (found.isValid() && found.data().toString().contains(part))
            return found;
    }
    return {};
}

bool TessalyView::isShownBold(const QString& part) const
{
    const QModelIndex row = findRow(*rows()->model(), {}, CMessagesModel::ColumnMessage, part);
    // False has two meanings: the row is not bold, or no row matches. A test that waits for false
    // should first have seen the row in bold.
    return row.isValid() && row.data(Qt::FontRole).value<QFont>().bold();
}

void TessalyView::selectMessages(const QString& part) const
{
    rows()->selectionModel()->clearSelection();
    selectMessagesToo(part);
}

void TessalyView::selectMessagesToo(const QString& part) const
{
    const QAbstractItemModel& model = *rows()->model();
    QItemSelectionModel& selection = *rows()->selectionModel();
    // A std::function, because the lambda has to call itself for the rows below a group, and one
    // declared with auto could not name itself.
    std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex first = model.index(row, 0, parent);
            if (model.hasChildren(first)) {
                visit(first);
                continue;
            }
            const QString text =
                model.index(row, CMessagesModel::ColumnMessage, parent).data().toString();
            // The Rows flag widens the selection from column 0 to the whole row, which
            // selectedRows() needs in order to report it. The current index is not moved.
            if (text.contains(part))
                selection.select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    };
    visit({});
}

QStringList TessalyView::phoneFolderNames() const
{
    QStringList names;
    for (const QJsonValue& folder : phone.dump("folders"))
        names.append(folder.toObject().value("name").toString());
    return names;
}

// Registers the answer and returns at once. When the box appears, its non-empty labels are joined
// by line breaks and stored before the click, which may end the box. The box must have the button
// asked for.
void TessalyView::answerNextBox(int button)
{
    support::whenModal<CCommonMessageBox>([this, button](CCommonMessageBox& box) {
        QStringList texts;
        for (const QLabel* label : box.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts.append(label->text());
        boxTexts.append(texts.join(u'\n'));
        box.button(CCommonMessageBox::StandardButton(button))->click();
    });
}

static QModelIndex rowOf(const QAbstractItemModel& model, const QString& name)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).data(Qt::EditRole).toString() == name)
            return model.index(row, 0);
    return {};
}

// Plays a whole drag in one go, as Qt expects a drop to follow an enter and a move. sendEvent()
// delivers synchronously, so the events can live on the stack and `data` stays with the caller.
// Copy and move are both on offer, and `buttons` lets a test drop with another mouse button.
static void dropOn(QWidget* target, QPoint at, QMimeData* data, Qt::MouseButtons buttons)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, data, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, actions, data, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

void TessalyView::dropSelectionOnFolder(const QString& name, Qt::MouseButtons buttons)
{
    QModelIndexList selected = rows()->selectionModel()->selectedRows(0);
    // The caller owns what mimeData() returns. By default it is null for an empty selection, so a
    // test that selected nothing stops at the check below.
    std::unique_ptr<QMimeData> data(rows()->model()->mimeData(selected));
    ASSERT_TRUE(data);
    const QModelIndex row = rowOf(*folderList()->model(), name);
    ASSERT_TRUE(row.isValid()) << qPrintable(name);
    // Item views take drag events on their viewport, and visualRect() is in the viewport's
    // coordinates, so the centre of the row can be used as it is.
    dropOn(folderList()->viewport(), folderList()->visualRect(row).center(), data.get(), buttons);
}

void TessalyView::dropFilesOnFolder(const QString& name, const QStringList& files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    data.setUrls(urls);
    const QModelIndex row = rowOf(*folderList()->model(), name);
    ASSERT_TRUE(row.isValid()) << qPrintable(name);
    dropOn(folderList()->viewport(), folderList()->visualRect(row).center(), &data, Qt::LeftButton);
}

void TessalyView::answerFileDialog(const QString& path)
{
    // The path is captured by value because the handler runs after this function has returned.
    // Modal widgets of another class are turned down with false, true says that the dialog was
    // dealt with.
    support::offerModalWidgets([path](QWidget& widget) {
        if (!widget.inherits("CFileFolderBaseDialog"))
            return false;
        EXPECT_TRUE(support::waitUntil([&] { return support::isFileDialogIdle(widget); }));
        auto* field = widget.findChild<QLineEdit*>();
        field->setText(path);
        QTest::keyClick(field, Qt::Key_Return);
        return true;
    });
}

void TessalyView::acceptFolderDialog(std::function<void()> meanwhile)
{
    // `meanwhile` is moved into the handler, which outlives this call; an empty one is skipped. It
    // runs before the wait for an idle dialog, so the dialog can first take in whatever it
    // changed.
    support::offerModalWidgets([meanwhile = std::move(meanwhile)](QWidget& widget) {
        if (!widget.inherits("CFileFolderBaseDialog"))
            return false;
        if (meanwhile)
            meanwhile();
        EXPECT_TRUE(support::waitUntil([&] { return support::isFileDialogIdle(widget); }));
        // Return in the folder tree accepts the folder that is current there.
        auto* tree = widget.findChild<QTreeView*>();
        EXPECT_TRUE(tree);
        // The handler returns a value, which rules out ASSERT_TRUE, so the null case is recorded
        // above and then stepped around here.
        if (tree)
            QTest::keyClick(tree, Qt::Key_Return);
        return true;
    });
}

void TessalyView::trigger(const QStringList& menuPath) const
{
    QAction* action = workspace->menuAction(menuPath);
    ASSERT_TRUE(action) << qPrintable(menuPath.join('/'));
    // QAction::trigger() silently does nothing on a disabled action, so without this check the
    // test would fail later and less clearly. The slots normally run before trigger() returns, so
    // answers to their dialogs must already be queued.
    ASSERT_TRUE(action->isEnabled()) << qPrintable(menuPath.join('/'));
    action->trigger();
}
