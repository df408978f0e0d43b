/*
 * Builds the import dialog's widgets on the given frame and leaves them in public members for the
 * dialog to connect and fill. The constructor stacks four parts: the Look in row, the file list,
 * the fields and the buttons. The helpers create their widgets without a parent, and these pass to
 * the frame when its layout takes in the part. No signals are connected here.
 */
#include "flickwell/dialogs/import/importform.h"

#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "corbane/views/treecombobox.h"
#include "flickwell/dialogs/formparts.h"
#include "flickwell/dialogs/import/importdetailview.h"
#include "flickwell/dialogs/import/importthumbnailview.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace flickwell {

namespace {

// The buddy lets a mnemonic in the label's text, if a translation has one, move the focus to the
// field.
QLabel* createFieldLabel(const char* name, const QString& text, QWidget* field)
{
    auto* label = named(name, new QLabel(text));
    label->setBuddy(field);
    return label;
}

} // namespace

ImportForm::ImportForm(QWidget* frame)
{
    auto* upper = new QVBoxLayout;
    upper->setContentsMargins(12, 5, 12, 20);
    upper->setSpacing(10);
    upper->addLayout(createLookInRow());
    // Has to come before addWidget(), because it is what sets the list member.
    createList();
    // Comes on top of the layout's own spacing of 10, so the list starts 14 pixels below the row.
    upper->addSpacing(4);
    upper->addWidget(list, 1);
    upper->addLayout(createFields());

    auto* contents = new QVBoxLayout(frame);
    contents->setContentsMargins(0, 0, 0, 9);
    contents->setSpacing(0);
    contents->addLayout(upper, 1);
    contents->addLayout(createButtons());
    // Leaves the upper part 549 pixels of width: 573 less a margin of 12 on each side.
    frame->setFixedSize(573, 505);
}

QLayout* ImportForm::createLookInRow()
{
    lookIn = new CTreeComboBox;
    lookIn->setObjectName("LookInComboBox");
    lookIn->setMinimumSize(200, 26);
    lookIn->setMaximumWidth(270);
    lookIn->setMaxVisibleItems(10);
    backButton = createIconButton("HistoryBackButton", tr("History back"), CTheme::HistoryIcon);
    upButton = createIconButton("LevelUplButton", tr("Level up"), CTheme::FolderUpIcon);
    addFolderButton = createIconButton("AddFolderButton", tr("Add folder"), CTheme::AddIcon);
    detailsButton = createIconButton("ListViewButton", tr("List view"), CTheme::ListIcon);
    thumbnailsButton =
        createIconButton("ThumbnailViewButton", tr("Thumbnail view"), CTheme::ThumbnailIcon);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(named("DirectoryLabel", new QLabel(tr("Look in:"))));
    row->addSpacing(4);
    row->addWidget(lookIn, 1);
    // The combo box stops growing at 270 pixels; the stretch takes up the remaining width and
    // keeps the buttons at the far end.
    row->addStretch();
    for (CPanelButton* button :
         {backButton, upButton, addFolderButton, detailsButton, thumbnailsButton}) {
        button->setFixedSize(38, 38);
        // Tab reaches the button, but a click on it leaves the focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
        row->addWidget(button);
    }
    return row;
}

void ImportForm::createList()
{
    auto* table = new ImportDetailView;
    list = new CFileFolderListView(nullptr, table, new ImportThumbnailView);
    // After the list's own delegate, which it replaces.
    table->setItemDelegate(new ImportDetailDelegate(table));
    list->setObjectName("ListView");
    list->setMultiSelection(true);
    list->enableColumnCustomizeMenu(false);
    list->enableSortGroupMenu(false);
}

QLayout* ImportForm::createFields()
{
    fileName = new QLineEdit;
    fileName->setObjectName("FileNameLineEdit");
    fileName->setMinimumSize(250, 26);
    fileTypes = new QComboBox;
    fileTypes->setObjectName("FilesOfTypeComboBox");
    fileTypes->setMinimumSize(250, 26);
    // The trailing space is part of the key by which the translation is found, so it has to stay.
    transferToDevice = new QCheckBox(tr("Transfer the file to the connected phone as well? "));
    transferToDevice->setObjectName("TransferToDeviceCheckBox");
    transferToDevice->setChecked(true);

    auto* fields = new QFormLayout;
    fields->setSpacing(8);
    fields->addRow(createFieldLabel("FileNameLabel", tr("File name:"), fileName), fileName);
    fields->addRow(createFieldLabel("FilesOfTypeLabel", tr("Files of type:"), fileTypes),
                   fileTypes);
    fields->addRow(
        named("ImportLabel",
              new QLabel(tr("The imported file will be transferred to My video collection.  "))));
    fields->addRow(transferToDevice);
    return fields;
}

QLayout* ImportForm::createButtons()
{
    helpButton = createIconButton("HelpButton", tr("Help"), CTheme::HelpIcon);
    // setText() replaces a button's shortcut with the mnemonic of its text, if any. F1 therefore
    // has to be set after createIconButton(), and again after any later change of the text.
    helpButton->setShortcut(Qt::Key_F1);
    importButton = createIconButton("ImportButton", tr("Import"), CTheme::OkIcon);
    cancelButton = createIconButton("CancelButton", tr("Cancel"), CTheme::CancelIcon);
    return createButtonRow({helpButton}, {importButton, cancelButton});
}

} // namespace flickwell
