// The contact view's everyday actions: deleting, copying and pasting, printing, searching, help,
// and the name order and view settings.

#include "corbane/contacts/contactmanager.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filter/filtermodel.h"
#include "corbane/printing/printpreviewdialog.h"
#include "corbane/services/corbane.h"
#include "platform/settings.h"
#include "rostik/common/helpers.h"
#include "rostik/editor/contacteditor.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroupsmodel.h"
#include "rostik/model/groups/contactssubnavigation.h"
#include "rostik/model/list/contactlistview.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/model/phone/caapi.h"
#include "rostik/model/printing/contactprinterdoc.h"
#include "rostik/plugin/rostik.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

using rostik::errorText;

constexpr int kTooManyEditors = 10;
constexpr int kHelpTopic = 5000;
constexpr int kPreparationShare = 5; ///< Queuing takes the first fifth of the progress.

const QString kSettingsGroup = QStringLiteral("{DA479C8F-72DA-407a-BF46-1FD318D8D29F}");

void warn(QWidget* parent, const QString& text)
{
    CCommonMessageBox::warning(parent, rostik::contactsMessageTitle(), text, CCommonMessageBox::Ok);
}

bool parentRowThenRowLess(const QModelIndex& a, const QModelIndex& b)
{
    if (a.parent().row() != b.parent().row())
        return a.parent().row() < b.parent().row();
    return a.row() < b.row();
}

QString deleteQuestion(bool fromAllContacts, qsizetype count, const QString& name)
{
    if (count == 1)
        return fromAllContacts
                   ? errorText("Are you sure you want to delete '%1' from All Contacts?").arg(name)
                   : errorText("Are you sure you want to delete '%1'?").arg(name);
    return fromAllContacts
               ? errorText("Are you sure you want to delete the selected %1 contacts from All "
                           "Contacts?")
                     .arg(count)
               : errorText("Are you sure you want to delete the selected %1 contacts?").arg(count);
}

platform::Settings viewSettings()
{
    platform::Settings settings;
    settings.beginGroup(kSettingsGroup);
    return settings;
}

} // namespace

bool CRostik::askQuestion(const QString& text)
{
    CCommonMessageBox box(CCommonMessageBox::Question, rostik::contactsMessageTitle(), text,
                          CCommonMessageBox::Yes | CCommonMessageBox::No, this, Qt::Dialog);
    return box.exec() == CCommonMessageBox::Yes;
}

QList<CContactItem*> CRostik::selectedContacts(bool askIfMany)
{
    QItemSelectionModel* selection = ui.treeView ? ui.treeView->itemSelectionModel() : nullptr;
    if (!selection)
        return {};
    QModelIndexList indexes = selection->selectedIndexes();
    std::sort(indexes.begin(), indexes.end(), CCommonListView::RowByParentComparator);
    QList<CContactItem*> contacts;
    for (const QModelIndex& index : std::as_const(indexes)) {
        if (index.column() != 0)
            continue;
        if (CContactItem* contact = GetContactFromIndex(index))
            contacts.append(contact);
    }
    if (askIfMany && contacts.size() > kTooManyEditors
        && !askQuestion(errorText("Choosing to open %1 items at once may take a long time and "
                                  "cause your computer to respond slowly. Do you want to "
                                  "continue?")
                            .arg(contacts.size()))) {
        qDeleteAll(contacts);
        return {};
    }
    return contacts;
}

void CRostik::onButtonHelp()
{
    CCorbane::showHelp(this, kHelpTopic);
}

void CRostik::onButtonDelete()
{
    if (m_phoneId.isEmpty() || !ui.treeView->itemSelectionModel()->hasSelection())
        return;
    const QList<CContactItem*> contacts = selectedContacts(false);
    if (contacts.isEmpty())
        return;
    const bool fromAllContacts = groupShown();
    if (!askQuestion(
            deleteQuestion(fromAllContacts, contacts.size(), contacts.first()->GetDisplayName()))) {
        qDeleteAll(contacts);
        return;
    }
    onProgressBegin(100, errorText("Deleting contacts"));
    mp_contactsModel->StartUpdating();
    mp_caApi = new CCaApi(this, m_phoneId);
    connect(mp_caApi, &CCaApi::progressStep, this, &CRostik::onProgressStep);
    m_itemCount = int(contacts.size());
    startDeletes(contacts);
}

void CRostik::startDeletes(const QList<CContactItem*>& contacts)
{
    auto run = std::make_unique<ContactDeleteRun>();
    for (CContactItem* contact : contacts)
        run->contacts.emplace_back(contact);
    run->operation = mp_caApi->BeginOperation();
    if (!run->operation) {
        onDeleteFinished(0, rostik::kNothingDone);
        return;
    }
    mp_deleteRun = std::move(run);
    QTimer::singleShot(0, this, &CRostik::deleteNextContact);
}

void CRostik::deleteNextContact()
{
    ContactDeleteRun* run = mp_deleteRun.get();
    if (!run)
        return;
    if (m_cancelRequested || run->next == run->contacts.size()) {
        commitDeletes();
        return;
    }
    const std::size_t index = run->next++;
    CContactItem& contact = *run->contacts[index];
    const int step = int(index * 100 / run->contacts.size()) / kPreparationShare;
    if (step > run->lastStep) {
        onProgressStep(step);
        run->lastStep = step;
    }
    const auto editor = std::find_if(m_editors.cbegin(), m_editors.cend(), [&](CContactEditor* e) {
        return e->contactItem() && e->contactItem()->HasSameUid(contact.uid());
    });
    if (editor != m_editors.cend()) {
        warn(this, errorText("Contact is open in Tollard. Close it to enable deleting."));
        (*editor)->activateWindow();
    } else if (contact.DeleteItem(run->operation, mp_caApi->folderId()) != 0) {
        ++run->failed;
    } else if (m_groupsSupported && mp_subnavigation && !run->groupAffected) {
        if (CContactGroupsModel* groups = mp_contactsModel->GroupsModel())
            run->groupAffected = groups->IsContactInAnyGroup(&contact);
    }
    if (mp_deleteRun)
        QTimer::singleShot(0, this, &CRostik::deleteNextContact);
}

void CRostik::commitDeletes()
{
    const std::unique_ptr<ContactDeleteRun> run = std::move(mp_deleteRun);
    if (m_cancelRequested || run->failed == int(run->contacts.size())) {
        mp_caApi->EndOperation();
        onDeleteFinished(0, rostik::kNothingDone);
        return;
    }
    connect(mp_caApi, &CCaApi::CommitFinished, this, &CRostik::onDeleteFinished);
    mp_caApi->Commit(mp_contactsModel, true, run->groupAffected);
    if (mp_busyDialog)
        return;
    QWidget* owner = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    mp_busyDialog = std::make_unique<CCommonBusyProgressDialog>(errorText("Deleting contacts"),
                                                                QString(), false, owner);
    mp_busyDialog->centerBoxOnParent();
    mp_busyDialog->setWindowModality(Qt::ApplicationModal);
    mp_busyDialog->show();
}

void CRostik::onDeleteFinished(int iSucceeded, quint32 dwStatus)
{
    if (mp_busyDialog) {
        mp_busyDialog->done(QDialog::Accepted);
        mp_busyDialog.release()->deleteLater();
    }
    if (mp_caApi) {
        mp_caApi->disconnect(this);
        delete mp_caApi;
        mp_caApi = nullptr;
    }
    onProgressEnd({});
    if (m_cancelRequested) {
        m_cancelRequested = false;
        if (mp_contactsModel)
            mp_contactsModel->onFinishUpdating();
        onRefresh();
        return;
    }
    if (mp_contactsModel)
        mp_contactsModel->FinishUpdating();
    const int failed = m_itemCount - iSucceeded;
    if (failed > 0 && dwStatus != rostik::kCancelledByUser)
        warn(this, failed == 1 ? errorText("Failed to delete contact.")
                               : errorText("Failed to delete %1 contacts.").arg(failed));
    if (mp_subnavigation && !m_groupsSupported) {
        const int selected = selectedContactCount();
        if (selected < 1)
            mp_subnavigation->ShowContactCount(mp_contactsModel);
        else
            mp_subnavigation->ShowText(errorText("%1 contacts selected").arg(selected));
    }
}

void CRostik::onCopy()
{
    if (!mp_clipboard || !mp_contactsModel)
        return;
    QItemSelectionModel* selection = ui.treeView->itemSelectionModel();
    if (!selection->hasSelection())
        return;
    QModelIndexList rows;
    for (const QModelIndex& row : selection->selectedRows(0))
        rows.append(mp_filterModel->mapToSource(row));
    m_copyPending = true;
    mp_clipboard->setMimeData(mp_contactsModel->mimeData(rows), QClipboard::Clipboard);
}

void CRostik::onClipboardDataChanged()
{
    if (m_copyPending) {
        m_copyPending = false;
        m_ownClipboardData = true;
    } else {
        m_ownClipboardData = false;
        deleteTempFiles();
    }
    updatePasteAction();
}

void CRostik::onPaste()
{
    if (!mp_clipboard || m_phoneId.isEmpty())
        return;
    const QMimeData* data = mp_clipboard->mimeData();
    if (!data)
        return;
    if (groupShown()) {
        const QByteArray contacts = data->data(QString::fromLatin1(kContactsMimeType));
        if (contacts.isEmpty())
            return;
        const QString text = QString::fromLatin1(contacts);
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0 || text.left(comma) != m_phoneId)
            return;
        mp_subnavigation->AddToCurrentGroup(text.mid(comma + 1).split(u','));
        return;
    }
    if (data->hasUrls()) {
        QList<QString> paths;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        ImportContacts(paths);
    }
}

QTextDocument* CRostik::buildContactsTable()
{
    auto* document = new QTextDocument(this);
    if (!mp_contactsModel)
        return document;
    QModelIndexList rows = ui.treeView->itemSelectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), parentRowThenRowLess);
    QList<int> columns;
    for (const QVariant& column : ui.treeView->getVisibleColumns())
        columns.append(column.toInt());

    // Contact texts may hold "<", so every text is escaped before it joins the markup.
    QString html = QStringLiteral(
        "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"4\"><tr>");
    for (int column : std::as_const(columns))
        html += QStringLiteral("<th>")
                + mp_filterModel->headerData(column, Qt::Horizontal, Qt::DisplayRole)
                      .toString()
                      .toHtmlEscaped()
                + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (qsizetype j = 0; j < rows.size(); ++j) {
        const QModelIndex& row = rows.at(j);
        if (mp_filterModel->isGrouped() && row.parent().row() == -1)
            continue;
        html += QStringLiteral("<tr>");
        for (int column : std::as_const(columns)) {
            html +=
                j % 2 ? QStringLiteral("<td>") : QStringLiteral("<td style=\"background: #EEE;\">");
            html += mp_filterModel->index(row.row(), column, row.parent())
                        .data(Qt::DisplayRole)
                        .toString()
                        .toHtmlEscaped();
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    QTextCursor(document).insertHtml(html);
    return document;
}

void CRostik::printDocument(QTextDocument* document, bool landscape)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        document->print(&printer);
}

void CRostik::previewDocument(QTextDocument* document, bool landscape)
{
    CPrintPreviewDialog preview(document, this, landscape);
    preview.exec();
}

void CRostik::showSelectionPrintout(void (CRostik::*show)(QTextDocument*, bool))
{
    const QModelIndexList rows = ui.treeView->itemSelectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        const QList<CContactItem*> contacts = selectedContacts(false);
        if (contacts.isEmpty())
            return;
        const std::unique_ptr<CContactItem> contact(contacts.first());
        ContactPrinterDoc printout(this, ContactPrinterDoc::Print);
        printout.addContact(contact.get());
        (this->*show)(printout.document(), false);
        return;
    }
    const std::unique_ptr<QTextDocument> table(buildContactsTable());
    (this->*show)(table.get(), true);
}

void CRostik::onPrint()
{
    showSelectionPrintout(&CRostik::printDocument);
}

void CRostik::onPrintPreview()
{
    showSelectionPrintout(&CRostik::previewDocument);
}

void CRostik::onSearch(const QString& strText)
{
    if (auto* filter = qobject_cast<CFilterModel*>(ui.treeView->model())) {
        QList<int> columns;
        for (const QVariant& column : ui.treeView->getVisibleColumns())
            columns.append(column.toInt());
        filter->setFilteredColumns(columns);
        filter->setFilterString(strText);
    }
    ui.buttonClearSearch->setEnabled(!strText.isEmpty());
}

void CRostik::onSearchClear()
{
    ui.editSearch->clear();
    onSearch({});
}

void CRostik::onFirstNameFirst()
{
    if (!mp_actFirstNameFirst || !mp_actLastNameFirst)
        return;
    const bool first = mp_actFirstNameFirst->isChecked();
    mp_actLastNameFirst->setChecked(!first);
    saveNameOrder(first);
}

void CRostik::onLastNameFirst()
{
    if (!mp_actFirstNameFirst || !mp_actLastNameFirst)
        return;
    const bool last = mp_actLastNameFirst->isChecked();
    mp_actFirstNameFirst->setChecked(!last);
    saveNameOrder(!last);
}

void CRostik::saveNameOrder(bool first)
{
    CContactManager::SetNameOrder(first);
    viewSettings().setValue(QString::fromLatin1(corbane::kNameOrderKey), unsigned(first));
    if (ui.treeView) {
        if (QAbstractItemView* details = ui.treeView->detailViewWidget())
            details->viewport()->update();
        if (QAbstractItemView* tiles = ui.treeView->thumbnailViewWidget())
            tiles->viewport()->update();
    }
}

bool CRostik::loadNameOrder()
{
    CContactManager::NameOrderChanged();
    return CContactManager::GetNameOrder();
}

void CRostik::saveSelectedView(int view)
{
    viewSettings().setValue(QStringLiteral("SelectedView"), unsigned(view));
}

bool CRostik::loadSelectedView()
{
    return viewSettings().value(QStringLiteral("SelectedView"), false).toBool();
}

void CRostik::onSelectionChanged(const QItemSelection& /*ar_selected*/,
                                 const QItemSelection& /*ar_deselected*/)
{
    updateActionStates();
}
