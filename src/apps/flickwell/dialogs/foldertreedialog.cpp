/*
 * Builds the fixed-size form of a folder dialog and wires up its buttons. The constructor stacks a
 * label and the tree in one layout, puts the row from createButtons() below it, and fits the
 * dialog around the frame. Help is handled here, while New folder, OK and Cancel go to virtual
 * functions that a derived dialog can supply.
 */
#include "flickwell/dialogs/foldertreedialog.h"

#include "flickwell/core/base/helptopics.h"
#include "flickwell/dialogs/formparts.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QTreeView>

namespace flickwell {

namespace {

constexpr int kFoldersTopic = 7070;

// Gives tr() the translation context "DirDialog", so the form's texts are looked up under that
// name and not under the dialog's class name.
struct Form
{
    Q_DECLARE_TR_FUNCTIONS(DirDialog)
};

} // namespace

FolderTreeDialog::FolderTreeDialog(const QString& title, QWidget* parent)
    : CDialog(title, parent)
    , m_treeView(new QTreeView)
{
    setBottomPanelStyle(SmallBottomPanel);

    m_treeView->setObjectName("treeView");
    m_treeView->setMinimumHeight(275);
    m_treeView->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Lets the view measure one row and use that height for all, which holds only while every row
    // is equally high.
    m_treeView->setUniformRowHeights(true);
    // A plain box frame is drawn in the WindowText color, so this tints the border. The rows use
    // the Text color and keep theirs.
    setTextColor(m_treeView, palette().color(QPalette::Mid));

    auto* upper = new QVBoxLayout;
    upper->setContentsMargins(12, 16, 12, 18);
    upper->setSpacing(12);
    upper->addWidget(createTextLabel(Form::tr("Select folder from list and click OK")));
    upper->addWidget(m_treeView, 1);

    auto* contents = new QVBoxLayout(contentsFrame());
    contents->setContentsMargins(0, 0, 0, 6);
    contents->setSpacing(0);
    contents->addLayout(upper, 1);
    contents->addLayout(createButtons());
    contentsFrame()->setFixedSize(360, 400);
    // The form has one size, and so has the dialog: any other would go to the caption row, the
    // one part of it that could grow, and open a gap under the caption band.
    setFixedSize(contentsFrame()->width(), captionHeight() + contentsFrame()->height());

    addAction(u"help"_qs, QKeySequence(Qt::Key_F1), this, &FolderTreeDialog::helpButtonClicked);
}

QLayout* FolderTreeDialog::createButtons()
{
    CPanelButton* help = createIconButton("helpButton", Form::tr("Help"), CTheme::HelpIcon);
    CPanelButton* newFolder =
        createIconButton("newFolderButton", Form::tr("New folder"), CTheme::NewFolderIcon);
    CPanelButton* ok = createIconButton("okButton", Form::tr("OK"), CTheme::OkIcon);
    CPanelButton* cancel = createIconButton("cancelButton", Form::tr("Cancel"), CTheme::CancelIcon);
    connect(help, &QToolButton::clicked, this, &FolderTreeDialog::helpButtonClicked);
    connect(newFolder, &QToolButton::clicked, this, &FolderTreeDialog::newFolderButtonClicked);
    // accept() is virtual, so a derived class's override runs on OK even though the base class's
    // function is named here.
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    return createButtonRow({help, newFolder}, {ok, cancel});
}

void FolderTreeDialog::helpButtonClicked()
{
    showHelp(kFoldersTopic);
}

} // namespace flickwell
