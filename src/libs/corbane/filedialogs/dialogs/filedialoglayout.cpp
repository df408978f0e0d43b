// CFileDialog: the widgets and their wiring.

#include "corbane/filedialogs/dialogs/filedialog.h"
#include "corbane/filedialogs/lineedit.h"
#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/views/treecombobox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

using namespace corbane::filetexts;

namespace {

constexpr QSize kDialogSize(540, 500);
constexpr QSize kToolButtonSize(24, 24);
constexpr QSize kToolIconSize(28, 28);
constexpr QSize kThumbnailSize(100, 100);
constexpr int kIndent = 20;
constexpr QMargins kTopMargins(kIndent, 14, 9, 13);
constexpr QMargins kFieldMargins(kIndent, 8, 140, 8);
constexpr int kFieldSpacing = 10;

/// Shows the style's own picture of what it does where the style gives its action none, as a
/// plain style does, whose text would not fit.
class ToolButton : public QToolButton
{
public:
    explicit ToolButton(QStyle::StandardPixmap picture)
        : m_picture(picture)
    {}

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QToolButton::event(event);
        // The style has polished the button by now, and may have given the action a picture.
        if (event->type() == QEvent::Polish && defaultAction() && defaultAction()->icon().isNull())
            defaultAction()->setIcon(style()->standardIcon(m_picture, nullptr, this));
        return handled;
    }

private:
    const QStyle::StandardPixmap m_picture;
};

QToolButton* makeToolButton(QAction* action, const QString& toolTip, const QString& styleRole,
                            QStyle::StandardPixmap picture)
{
    action->setToolTip(toolTip);
    auto* const button = new ToolButton(picture);
    button->setFixedSize(kToolButtonSize);
    button->setIconSize(kToolIconSize);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setDefaultAction(action);
    button->setProperty("com_kavrel_qstyleRole", styleRole);
    return button;
}

} // namespace

void CFileDialog::buildLayout()
{
    setWindowTitle(m_openMode ? kOpen() : kSaveAs());
    resize(kDialogSize);

    m_listView->setFrameStyle(QFrame::NoFrame | QFrame::Raised);
    m_listView->enableColumnCustomizeMenu(false);
    m_listView->enableSortGroupMenu(false);
    m_listView->setRefThumbSize(kThumbnailSize);

    m_fileTypeCombo->setFocusPolicy(Qt::StrongFocus);
    m_fileTypeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QAbstractItemView* const popup = m_fileTypeCombo->view();
    popup->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    popup->setAutoScroll(false);

    auto* const fields = new QGridLayout;
    fields->setContentsMargins(kFieldMargins);
    fields->setSpacing(kFieldSpacing);
    fields->addWidget(new QLabel(kFileName()), 0, 0);
    fields->addWidget(m_fileNameEdit, 0, 1);
    fields->addWidget(new QLabel(m_openMode ? kFilesOfType() : kSaveAsType()), 1, 0);
    fields->addWidget(m_fileTypeCombo, 1, 1);

    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(makeTopFrame());
    layout->addWidget(m_listView, 1);
    layout->addLayout(fields);
    layout->addWidget(makeBottomFrame(nullptr));

    const QList<QWidget*> tabOrder = {m_listView->detailViewWidget(),
                                      m_listView->thumbnailViewWidget(),
                                      m_fileNameEdit,
                                      m_fileTypeCombo,
                                      m_okButton,
                                      m_cancelButton,
                                      m_folderCombo};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    m_listView->setFocus();
}

QFrame* CFileDialog::makeTopFrame()
{
    const QString tool = u"fileDialog.button.tool"_qs;
    const QString view = u"fileDialog.button.view"_qs;

    auto* const frame = new QFrame(this);
    frame->setProperty("com_kavrel_themeRole", u"dialog.frame.top"_qs);
    frame->setFrameShape(QFrame::StyledPanel);
    m_folderCombo->setFocusPolicy(Qt::StrongFocus);

    auto* const row = new QHBoxLayout(frame);
    row->setContentsMargins(kTopMargins);
    row->setSpacing(0);
    row->addWidget(new QLabel(m_openMode ? kLookIn() : kSaveIn()));
    row->addSpacing(kIndent);
    row->addWidget(m_folderCombo, 1);
    row->addWidget(makeToolButton(m_backAction, kBackTip(), tool, QStyle::SP_ArrowBack));
    row->addWidget(makeToolButton(m_upAction, kUpTip(), tool, QStyle::SP_FileDialogToParent));
    row->addWidget(makeToolButton(m_newFolderAction, kNewFolderButton(), tool,
                                  QStyle::SP_FileDialogNewFolder));
    row->addWidget(
        makeToolButton(m_detailsAction, kDetailsTip(), view, QStyle::SP_FileDialogDetailedView));
    row->addWidget(
        makeToolButton(m_thumbnailsAction, kThumbnailsTip(), view, QStyle::SP_FileDialogListView));
    return frame;
}

void CFileDialog::connectActions()
{
    for (QAction* action : {m_backAction, m_upAction, m_detailsAction})
        action->setEnabled(false);

    connect(m_openAction, &QAction::triggered, this, &CFileDialog::onOpen);
    connect(this, &CFileDialog::currentItemIsFile, m_openAction, &QAction::setDisabled);
    connect(m_backAction, &QAction::triggered, this, &CFileDialog::onBack);
    connect(this, &CFileDialog::itemsHistoryEmpty, m_backAction, &QAction::setDisabled);
    connect(m_upAction, &QAction::triggered, this, &CFileDialog::onUp);
    connect(this, &CFileDialog::currentRootIndexIsModelRoot, m_upAction, &QAction::setDisabled);
    connect(m_detailsAction, &QAction::triggered, m_listView, &CCommonListView::onDetailView);
    connect(m_thumbnailsAction, &QAction::triggered, this, &CFileDialog::onThumbnailView);
    connect(m_listView, &CFileFolderListView::changedToThumbnailView, m_detailsAction,
            &QAction::setEnabled);
    connect(m_listView, &CFileFolderListView::changedToDetailView, m_thumbnailsAction,
            &QAction::setEnabled);

    connect(m_fileNameEdit, &QLineEdit::textEdited, this, [this] {
        // Set first: clearing the selection would otherwise clear what has just been typed.
        m_fileNameTyped = true;
        m_listView->itemSelectionModel()->clearSelection();
    });
    connect(m_fileNameEdit, &QLineEdit::textChanged, this, &CFileDialog::onFileNameTextChanged);
    connect(m_fileNameEdit, &QLineEdit::returnPressed, this, &CFileDialog::onFileNameEnterPressed);
    connect(this, &CFileDialog::currentSelectedFileNames, m_fileNameEdit, &QLineEdit::setText);
    connect(m_fileTypeCombo, &QComboBox::activated, this, &CFileDialog::onFileFilterChanged);
}

void CFileDialog::connectViews()
{
    using Adapter = CModelIndexAdapter;
    using List = CFileFolderListView;

    connect(this, &CFileDialog::currentRootIndexChanged, this,
            [this] { m_listView->itemSelectionModel()->clear(); });
    connect(this, &CFileDialog::currentRootIndexChanged, &m_listAdapter,
            &Adapter::onRootIndexChanged);
    connect(this, &CFileDialog::currentRootIndexChanged, &m_comboAdapter,
            &Adapter::onRootIndexChanged);

    connect(m_folderCombo, &CTreeComboBox::activatedIndex, &m_comboAdapter, &Adapter::onActivated);
    connect(&m_comboAdapter, &Adapter::activated, this, &CFileDialog::setRootIndex);
    connect(&m_comboAdapter, &Adapter::rootIndexChanged, m_folderCombo,
            &CTreeComboBox::setCurrentModelIndex);

    connect(&m_listAdapter, &Adapter::rootIndexChanged, m_listView, &List::setRootIndex);
    connect(&m_listAdapter, &Adapter::currentIndexChanged, m_listView, &List::setCurrentModelIndex);
    connect(m_listView, &List::activated, &m_listAdapter, &Adapter::onActivated);
    connect(&m_listAdapter, &Adapter::activated, this, &CFileDialog::onListViewActivated);
    connect(m_listView, &List::contextMenuRequest, &m_listAdapter, &Adapter::onContextMenuRequest);
    connect(&m_listAdapter, &Adapter::contextMenuRequest, this, &CFileDialog::onContextMenuRequest);
    connect(m_listView->itemSelectionModel(), &QItemSelectionModel::selectionChanged,
            &m_listAdapter, [this] { onSelectionChanged(); });
    connect(m_listView->itemSelectionModel(), &QItemSelectionModel::currentChanged, &m_listAdapter,
            &Adapter::onChangeCurrentIndex);
    connect(&m_listAdapter, &Adapter::changeCurrentIndex, this, &CFileDialog::setCurrentIndex);

    connect(&m_model, &CFileFolderModel::itemRenamed, this, &CFileDialog::onSelectionChanged);
    reportUnreadableFolders([this](const QModelIndex& folder) { return folder == m_rootIndex; });
    connect(&m_model, &CFileFolderModel::phoneDisconnected, this, [this] {
        if (!m_rootIndex.isValid())
            setRootIndex({});
    });
}
