#include "corbane/filedialogs/dialogs/filefolderbasedialog.h"

#include "corbane/dialogs/messagehelpers.h"
#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/frame/commondialogcaption.h"
#include "corbane/frame/placement.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

using namespace corbane::filetexts;

namespace {

constexpr QSize kButtonSize(50, 50);
constexpr int kButtonInset = 9;

/// 50 x 50, or wider for a style that shows a text where another shows an icon, so that the text
/// shows whole.
class DialogButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QPushButton::event(event);
        // The style has polished the button by now, and may have put an icon in place of the text.
        if (event->type() == QEvent::Polish)
            fitText();
        return handled;
    }

private:
    void fitText()
    {
        static const QRegularExpression mnemonic(u"&(?!&)"_qs);
        const QString shown = text().remove(mnemonic);
        const int sides = 2
                          * (style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this)
                             + style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this));
        const int needed = shown.isEmpty() ? 0 : fontMetrics().horizontalAdvance(shown) + sides;
        setFixedSize(std::max(kButtonSize.width(), needed), kButtonSize.height());
    }
};

} // namespace

CFileFolderBaseDialog::CFileFolderBaseDialog(QWidget* parent, CFileFolderModel& model,
                                             bool openMode)
    : QDialog(parent)
    , m_openMode(openMode)
    , m_model(model)
    , m_renameAction(new QAction(kRenameAction(), this))
    , m_deleteAction(new QAction(kDeleteAction(), this))
    , m_newFolderAction(new QAction(kNewFolderAction(), this))
    , m_refreshAction(new QAction(kRefreshAction(), this))
    , m_okButton(makeButton(kOk(), openMode ? kOpen() : kSave()))
    , m_cancelButton(makeButton(kCancel(), kCancel()))
    , m_inputGate(*this, [this](const QWidget& widget) { return isUsableWhileWaiting(widget); })
{
    m_frame.showSizeGrip();
    m_frame.frameWidget(this);
    m_frame.showStandardButtons(Qt::WindowSystemMenuHint);

    // These only show in the menus; keyPressEvent acts on the keys.
    m_refreshAction->setShortcut(Qt::Key_F5);
    m_renameAction->setShortcut(Qt::Key_F2);
    m_deleteAction->setShortcut(QKeySequence::Delete);
    enableFileActions(false);
    m_okButton->setEnabled(false);

    connect(m_renameAction, &QAction::triggered, this, &CFileFolderBaseDialog::onRename);
    connect(m_deleteAction, &QAction::triggered, this, &CFileFolderBaseDialog::onDelete);
    connect(m_refreshAction, &QAction::triggered, this, &CFileFolderBaseDialog::onRefresh);
    connect(m_newFolderAction, &QAction::triggered, this, &CFileFolderBaseDialog::onNewFolder);
    connect(this, &CFileFolderBaseDialog::disableNewFolderAction, m_newFolderAction,
            &QAction::setDisabled);
    connect(m_okButton, &QPushButton::clicked, this, &CFileFolderBaseDialog::onAccept);
    connect(this, &CFileFolderBaseDialog::currentStateAcceptable, m_okButton, &QWidget::setEnabled);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connectToModel();
}

CFileFolderBaseDialog::~CFileFolderBaseDialog()
{
    // Their completions would find this dialog gone.
    m_model.cancelOperations();
}

void CFileFolderBaseDialog::connectToModel()
{
    connect(&m_model, &CFileFolderModel::operatingChanged, &m_inputGate,
            [this](bool operating) { m_inputGate.setClosed(operating); });
    connect(&m_model, &CFileFolderModel::beginTimeConsumingOperation, this,
            &CFileFolderBaseDialog::setWaitCursor);
    connect(&m_model, &CFileFolderModel::endTimeConsumingOperation, this,
            &CFileFolderBaseDialog::unsetWaitCursor);
    connect(&m_model, &CFileFolderModel::initialPathIndex, this,
            &CFileFolderBaseDialog::onInitialPathIndex);
    connect(&m_model, &CFileFolderModel::itemRenamed, this, &CFileFolderBaseDialog::reportRename);
}

void CFileFolderBaseDialog::done(int result)
{
    m_model.cancelOperations();
    QDialog::done(result);
}

void CFileFolderBaseDialog::keyPressEvent(QKeyEvent* event)
{
    m_shiftPressed = event->key() == Qt::Key_Shift || (event->modifiers() & Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Delete:
        return onDelete();
    case Qt::Key_F2:
        return onRename();
    case Qt::Key_F5:
        return onRefresh();
    default:
        QDialog::keyPressEvent(event);
    }
}

void CFileFolderBaseDialog::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        m_shiftPressed = false;
    QDialog::keyReleaseEvent(event);
}

void CFileFolderBaseDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        if (parentWidget()) {
            corbane::centreOn(*this, corbane::globalCentre(*parentWidget()));
            move(std::max(0, x()), std::max(0, y()));
        } else {
            corbane::centreOn(*this, screen()->geometry().center());
        }
    }
    QDialog::showEvent(event);
}

QPushButton* CFileFolderBaseDialog::makeButton(const QString& text, const QString& toolTip)
{
    auto* const button = new DialogButton(text, this);
    button->setToolTip(toolTip);
    button->setFixedSize(kButtonSize);
    button->setAutoDefault(false);
    return button;
}

QFrame* CFileFolderBaseDialog::makeBottomFrame(QPushButton* leftButton)
{
    auto* const frame = new QFrame(this);
    frame->setProperty("com_kavrel_themeRole", u"dialog.frame.bottom"_qs);
    frame->setFrameShape(QFrame::StyledPanel);

    auto* const row = new QHBoxLayout(frame);
    if (leftButton)
        row->addWidget(leftButton);
    else
        row->addSpacing(kButtonInset);
    row->addStretch();
    row->addWidget(m_okButton);
    row->addWidget(m_cancelButton);
    if (!leftButton)
        row->addSpacing(kButtonInset);
    return frame;
}

void CFileFolderBaseDialog::enableFileActions(bool enable)
{
    for (QAction* action : {m_renameAction, m_deleteAction, m_newFolderAction, m_refreshAction})
        action->setEnabled(enable);
}

void CFileFolderBaseDialog::setWaitCursor()
{
    setCursor(Qt::WaitCursor);
}

void CFileFolderBaseDialog::unsetWaitCursor()
{
    unsetCursor();
}

bool CFileFolderBaseDialog::isAbandoned() const
{
    return !isVisible();
}

void CFileFolderBaseDialog::showError(const QString& text)
{
    if (!isAbandoned())
        showCriticalMessageBox(this, {}, text);
}

void CFileFolderBaseDialog::showErrorLater(const QString& text, bool withParent)
{
    const auto show = [dialog = QPointer(this), text, withParent] {
        if (dialog && !dialog->isAbandoned())
            showCriticalMessageBox(withParent ? dialog.data() : nullptr, {}, text);
    };
    // Queued, so that a name editor has closed and the caller has returned before a box runs.
    QMetaObject::invokeMethod(this, show, Qt::QueuedConnection);
}

void CFileFolderBaseDialog::reportUnreadableFolders(
    std::function<bool(const QModelIndex&)> shouldReport)
{
    connect(&m_model, &CFileFolderModel::folderUnreadable, this,
            [this, shouldReport = std::move(shouldReport)](const QModelIndex& folder) {
                if (shouldReport(folder))
                    showErrorLater(kFolderUnreadable().arg(folder.data().toString()));
            });
}

bool CFileFolderBaseDialog::ask(const QString& question)
{
    return !isAbandoned() && showQuestionMessageBox(this, {}, question);
}

void CFileFolderBaseDialog::closeAccepted()
{
    if (isAbandoned())
        return;
    m_accepted = true;
    accept();
}

void CFileFolderBaseDialog::deleteItems(const QList<QPersistentModelIndex>& items)
{
    const bool permanently = std::exchange(m_shiftPressed, false);
    const bool toRecycleBin = !permanently && m_model.isPCIndex(items.first());
    const Text questionForOne = toRecycleBin ? kRecycleOne : kDeleteOne;
    const Text questionForSeveral = toRecycleBin ? kRecycleSeveral : kDeleteSeveral;

    if (!ask(items.size() == 1 ? questionForOne() : questionForSeveral()))
        return;
    m_model.deleteItems(items, toRecycleBin, [this](bool deleted, const QModelIndex& failed) {
        if (deleted)
            return;
        const bool isFile = failed.data(CFileFolderItem::IsFileRole).toBool();
        showError(
            (isFile ? kFileDeleteFailed : kFolderDeleteFailed)().arg(m_model.itemName(failed)));
    });
}

/// The window can still be moved and closed.
bool CFileFolderBaseDialog::isUsableWhileWaiting(const QWidget& widget) const
{
    const auto* const caption = findChild<CCommonDialogCaption*>();
    return &widget == this || &widget == m_cancelButton
           || (caption && (&widget == caption || caption->isAncestorOf(&widget)));
}

void CFileFolderBaseDialog::reportRename(bool succeeded, bool isFile)
{
    if (!succeeded)
        showErrorLater(isFile ? kFileRenameFailed() : kFolderRenameFailed(), false);
}
