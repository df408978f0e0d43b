#include "harvane/dialogs/folders/orrickdialog.h"

#include "harvane/devices/device.h"
#include "harvane/dialogs/folders/phonedirectorydelegate.h"
#include "harvane/dialogs/folders/phonedirectorymodel.h"
#include "harvane/mainwindow/captionbutton.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeView>

#include <array>

namespace harvane {

namespace {

constexpr std::array kBusyFrames{">------<", "->----<-", "-->--<--", "---><---",
                                 "---<>---", "--<-->--", "-<---->-", "<------>"};
constexpr int kBusyInterval = 500;
const QString kRoot = u"\\\\"_qs;

/// A folder name: word characters, then word characters or blanks, in any script.
QValidator* folderNameValidator()
{
    return new QRegularExpressionValidator(
        QRegularExpression(u"^\\w+[\\w\\s]*"_qs, QRegularExpression::UseUnicodePropertiesOption));
}

bool matchesPart(const QString& text, const QString& part)
{
    const QString shown = text.toLower();
    const QString wanted = part.toLower();
    if (shown == wanted)
        return true;
    const QString drive = part.trimmed().toLower();
    return drive.endsWith(u':') && shown.contains(drive);
}

} // namespace

QellOrrickDialog::QellOrrickDialog(QWidget* parent)
    : QellDialogBase(parent)
{
    Ui::QellOrrickDialogClass::setupUi(contentFrame);
    Ui::QellOrrickDialogButtonClass::setupUi(bottomFrame);

    connect(buttonAccept, &QPushButton::clicked, this, &QellOrrickDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonNewFolder, &QPushButton::clicked, this, &QellOrrickDialog::clickedNewFolder);
    connect(buttonClose, &QPushButton::clicked, this, &QDialog::reject);

    appLabel->setText(tr("[Browse phone location]"));
    title = appLabel->text();

    buttonAccept->setToolTip(
        tr("[Select this directory, and close the dialog.]", "This is a tooltip."));
    buttonCancel->setToolTip(
        tr("[Dismiss the dialog without making changes.]", "This is a tooltip."));
    buttonNewFolder->setToolTip(
        tr("[Create a new folder into the selected directory.]", "This is a tooltip."));
    buttonClose->setToolTip(
        tr("[Close the dialog without making any changes.]", "This is a tooltip."));

    connect(treeView, &QTreeView::expanded, this, &QellOrrickDialog::viewChanged);
    connect(treeView, &QTreeView::collapsed, this, &QellOrrickDialog::viewChanged);

    busyTimer = new QTimer;
    connect(busyTimer, &QTimer::timeout, this, &QellOrrickDialog::doBusy);
}

QellOrrickDialog::~QellOrrickDialog()
{
    busyTimer->stop();
    delete busyTimer;
    treeView->setModel(nullptr);
    delete model;
    delete delegate;
}

void QellOrrickDialog::setStartPath(const QString& path)
{
    startPath = path;
}

bool QellOrrickDialog::setDevice(const QPointer<QellDevice>& phone)
{
    if (!phone)
        return false;
    device = phone;
    model = new QellPhoneDirectoryModel(this);
    connect(treeView, &QTreeView::expanded, model, &QellPhoneDirectoryModel::doExpandFolder);
    model->setDevice(phone);
    model->selectPath = startPath;
    busyTimer->start(kBusyInterval);
    const bool started = model->populate();
    buttonNewFolder->setEnabled(false);
    buttonAccept->setEnabled(false);
    if (!started)
        return false;

    connect(model, &QellPhoneDirectoryModel::Sig_doSelect, this, &QellOrrickDialog::doSelect);
    connect(model, &QellPhoneDirectoryModel::Sig_populated, this, &QellOrrickDialog::doPopulated);
    treeView->setModel(model);
    delegate = new QellPhoneDirectoryDelegate;
    delegate->validator = folderNameValidator();
    treeView->setItemDelegate(delegate);
    treeView->setSelectionBehavior(QAbstractItemView::SelectItems);
    treeView->header()->setSectionsMovable(false);
    treeView->header()->hide();
    treeView->setEnabled(true);
    connect(treeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &QellOrrickDialog::folderActivated);
    return true;
}

QString QellOrrickDialog::selectedPath() const
{
    QString path = chosenPath;
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    if (!path.isEmpty() && !path.endsWith(u'\\'))
        path += u'\\';
    return path;
}

void QellOrrickDialog::doBusy()
{
    if (!busy)
        return;
    appLabel->setText(title + u' ' + QLatin1String(kBusyFrames[busyStep % kBusyFrames.size()]));
    ++busyStep;
}

void QellOrrickDialog::expandStartPath()
{
    treeView->collapseAll();
    QString path = startPath;
    if (path.startsWith(kRoot))
        path.remove(0, kRoot.size());
    QModelIndex current = treeView->rootIndex();
    for (const QString& part : path.split(u'\\')) {
        for (int row = 0; row < model->rowCount(current); ++row) {
            const QModelIndex candidate = model->index(row, 0, current);
            if (matchesPart(candidate.data(Qt::DisplayRole).toString(), part)) {
                treeView->setCurrentIndex(candidate);
                treeView->expand(candidate);
                current = candidate;
                break;
            }
        }
    }
}

void QellOrrickDialog::doPopulated()
{
    if (!startPath.isEmpty())
        expandStartPath();
    busy = false;
    buttonAccept->setEnabled(false);
    buttonNewFolder->setEnabled(false);
    updateButtons(treeView->selectionModel()->currentIndex());
    busyTimer->stop();
    appLabel->setText(title);
}

void QellOrrickDialog::updateButtons(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const bool writable = !index.data(QellPhoneDirectoryModel::ReadOnlyRole).toBool();
    buttonAccept->setEnabled(writable && !busy);
    buttonNewFolder->setEnabled(writable && !busy);
}

void QellOrrickDialog::folderActivated(const QModelIndex& current, const QModelIndex&)
{
    updateButtons(current);
}

void QellOrrickDialog::viewChanged(const QModelIndex&)
{
    treeView->resizeColumnToContents(0);
}

void QellOrrickDialog::doSelect(const QModelIndex& index)
{
    if (!treeView || !index.isValid())
        return;
    treeView->setCurrentIndex(index);
    treeView->expand(index);
}

void QellOrrickDialog::clickedNewFolder()
{
    const QModelIndex current = treeView->currentIndex();
    if (!current.isValid() || !model->insertRows(0, 1, current))
        return;
    treeView->setFocus(Qt::OtherFocusReason);
    const int last = model->rowCount(current) - 1;
    if (last < 0)
        return;
    const QModelIndex entry = model->index(last, 0, current);
    treeView->expand(current);
    treeView->setCurrentIndex(entry);
    treeView->edit(entry);
}

void QellOrrickDialog::accept()
{
    const QModelIndex current = treeView->currentIndex();
    if (!current.isValid())
        return;
    busyTimer->stop();
    chosenPath = current.data(QellPhoneDirectoryModel::PathRole).toString();
    QDialog::accept();
}

} // namespace harvane
