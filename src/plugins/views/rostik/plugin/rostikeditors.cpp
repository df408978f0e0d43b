// The contact view's editors, its calls and the group membership of its contacts.

#include "corbane/dialogs/commonmessagebox.h"
#include "phone/api/calls.h"
#include "phone/scoped.h"
#include "rostik/common/helpers.h"
#include "rostik/editor/contacteditor.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroupsmodel.h"
#include "rostik/model/groups/contactssubnavigation.h"
#include "rostik/model/list/contactlistview.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/model/widgets/thumbnaildata.h"
#include "rostik/plugin/rostik.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <memory>

namespace {

using rostik::errorText;

void warn(QWidget* parent, const QString& text)
{
    CCommonMessageBox::warning(parent, rostik::contactsMessageTitle(), text, CCommonMessageBox::Ok);
}

/// The model's own contact behind a row, looked at without a copy; null for a group heading.
const CContactItem* listedContact(const QModelIndex& index)
{
    return static_cast<const CContactItem*>(index.data(kContactPointerRole).value<void*>());
}

/// The first row of the model whose contact has this identity; invalid when there is none.
QModelIndex rowOf(const QAbstractItemModel& model, const CUid& id)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const CContactItem* contact = listedContact(index);
        if (contact && contact->HasSameUid(id))
            return index;
    }
    return {};
}

/// A contact read from a vCard file; null when the file does not hold one.
std::unique_ptr<CContactItem> loadCard(const QString& path)
{
    auto contact = std::make_unique<CContactItem>();
    if (!contact->LoadVCardFile(path))
        return nullptr;
    return contact;
}

} // namespace

void CRostik::activateView(qint32 state, QStringList items, qint32 opCode)
{
    if (state == 0) {
        m_viewActive = false;
        if (mp_actNewGroup)
            mp_actNewGroup->setVisible(false);
    } else if (state == 1) {
        m_viewActive = true;
        if (mp_actNewGroup)
            mp_actNewGroup->setVisible(true);
        if (opCode == 1 || opCode == 2) {
            for (const QString& path : std::as_const(items)) {
                std::unique_ptr<CContactItem> contact = loadCard(path);
                if (!contact) {
                    warn(this,
                         errorText("The vCard file cannot be opened. Check the file format."));
                    continue;
                }
                contact->SetFilePath(path);
                openContactEditor(contact.release(), {}, false);
            }
        }
    }
    emit viewActivated(m_pluginId, state);
}

CContactEditor* CRostik::createEditor(QWidget* parent)
{
    auto* editor = new CContactEditor(parent);
    editor->setPhoneInfo(m_phoneId, m_phoneName, m_phoneReady, m_callAvailable,
                         pictureWriteSupported());
    return editor;
}

void CRostik::openContactEditor(CContactItem* contact, const QString& number, bool fromBusinessCard)
{
    const std::unique_ptr<CContactItem> owned(contact);
    if (m_phoneId.isEmpty() && owned && owned->GetFilePath().isEmpty())
        return;
    if (owned && owned->HasUid()) {
        for (CContactEditor* editor : std::as_const(m_editors)) {
            if (editor->contactItem() && editor->contactItem()->HasSameUid(owned->uid())) {
                editor->activateWindow();
                return;
            }
        }
    }

    // The window system takes the cursor at once; it shows while the editor is built.
    setCursor(Qt::WaitCursor);
    CContactEditor* editor = createEditor(this);
    editor->setWindowFlag(Qt::Window);
    if (owned)
        editor->setContact(owned.get());
    if (!number.isEmpty())
        editor->setMobileNumber(number);
    if (fromBusinessCard)
        editor->enableSave();

    m_editors.append(editor);
    connect(this, &CRostik::phoneConnected, editor, &CContactEditor::onPhoneConnected);
    connect(this, &CRostik::phoneDisconnected, editor, &CContactEditor::onPhoneDisconnected);
    connect(this, &CRostik::activateDialogs, editor, &CContactEditor::activateDialog);
    if (mp_contactsModel) {
        connect(editor, &CContactEditor::StartUpdating, mp_contactsModel.data(),
                &CContactsModel::StartUpdating);
        connect(editor, &CContactEditor::FinishUpdating, mp_contactsModel.data(),
                &CContactsModel::FinishUpdating);
    }
    connect(editor, &CContactEditor::contactUpdated, this, &CRostik::onContactUpdated);
    connect(editor, &CContactEditor::contactDeleted, this, &CRostik::onContactDeleted);
    connect(editor, &CContactEditor::closedCE, this, &CRostik::onContactEditorClosed);
    connect(editor, &CContactEditor::startCall, this, &CRostik::startCall);
    unsetCursor();
    editor->show();
}

void CRostik::onButtonNew()
{
    openContactEditor(nullptr, {}, false);
}

void CRostik::onDoubleClicked(const QModelIndex& index)
{
    if (CContactItem* contact = GetContactFromIndex(index))
        openContactEditor(contact, {}, false);
}

void CRostik::onButtonEdit()
{
    for (CContactItem* contact : selectedContacts(true))
        openContactEditor(contact, {}, false);
}

void CRostik::SaveMobileNumberToContacts(QStringList a_listTargets)
{
    if (!a_listTargets.isEmpty())
        openContactEditor(nullptr, a_listTargets.first(), false);
}

void CRostik::SaveBusinessCardToContacts(QStringList a_listTargets)
{
    if (m_phoneId.isEmpty())
        return;
    for (const QString& path : std::as_const(a_listTargets)) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QStringLiteral("vcf") && !suffix.isEmpty())
            continue;
        if (std::unique_ptr<CContactItem> contact = loadCard(path))
            openContactEditor(contact.release(), {}, true);
    }
}

QByteArray CRostik::editBusinessCard(QWidget* parent, const CContactItem* card)
{
    if (m_phoneId.isEmpty() || !card)
        return {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::unique_ptr<CContactEditor> editor(createEditor(parent ? parent : this));
    editor->setWindowModality(Qt::WindowModal);
    editor->setContact(card);
    QApplication::restoreOverrideCursor();
    editor->exec();
    QByteArray vCard;
    if (editor->isSaved())
        editor->contactItem()->ToVersit(vCard);
    return vCard;
}

void CRostik::onContactUpdated(CUid& id)
{
    if (!mp_contactsModel || m_phoneId.isEmpty())
        return;
    mp_contactsModel->UpdateContact(id);
    mp_contactsModel->FinishUpdating();
    // The model answers null for a contact that it listed already, so it is looked up anew.
    const QModelIndex listed = rowOf(*mp_contactsModel, id);
    if (!listed.isValid()) {
        updateActionStates();
        return;
    }
    if (groupShown())
        mp_subnavigation->AddToGroup({}, {new CContactItem(*listedContact(listed))});
    selectContactRow(id);
    // A contact that stays selected reports no selection change, but what can be sent to it may
    // have changed.
    updateActionStates();
    if (ui.treeView->itemSelectionModel()->selectedRows().isEmpty() && mp_subnavigation
        && !m_groupsSupported)
        mp_subnavigation->ShowContactCount(mp_contactsModel);
}

void CRostik::selectContactRow(const CUid& id)
{
    QAbstractItemModel* model = ui.treeView->model();
    QItemSelectionModel* selection = ui.treeView->itemSelectionModel();
    if (!model || !selection)
        return;
    const QModelIndex row = rowOf(*model, id);
    if (row.isValid())
        selection->setCurrentIndex(row,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CRostik::onContactDeleted(CUid& id)
{
    if (!mp_contactsModel)
        return;
    mp_contactsModel->StartUpdating();
    mp_contactsModel->RemoveContact(id);
    mp_contactsModel->FinishUpdating();
    if (mp_subnavigation && mp_contactsModel->GroupsModel())
        mp_contactsModel->GroupsModel()->RemoveContactFromGroups(id);
    updateActionStates();
}

void CRostik::onContactEditorClosed(CContactEditor* editorInstance)
{
    if (m_editors.removeOne(editorInstance))
        editorInstance->deleteLater();
    if (editorInstance != mp_closeAfterSave)
        return;
    mp_closeAfterSave = nullptr;
    // The window's close that the save held is asked again, once the editor has gone.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* frame = window(); frame != this)
            frame->close();
    });
}

void CRostik::onAddToGroup(QAction* action)
{
    if (!m_phoneReady)
        return;
    const QList<CContactItem*> contacts = selectedContacts(false);
    if (contacts.isEmpty())
        return;
    if (!mp_subnavigation) {
        qDeleteAll(contacts);
        return;
    }
    mp_subnavigation->AddToGroup(action->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
                                 contacts);
}

void CRostik::onRemoveFromGroup()
{
    const QList<CContactItem*> contacts = selectedContacts(false);
    if (contacts.isEmpty())
        return;
    if (!mp_subnavigation) {
        qDeleteAll(contacts);
        return;
    }
    mp_subnavigation->RemoveFromGroup(contacts);
}

void CRostik::onStartCall()
{
    if (m_phoneId.isEmpty())
        return;
    const QList<CContactItem*> contacts = selectedContacts(false);
    const QString number =
        contacts.size() == 1 ? contacts.first()->GetAllNumbers().value(0) : QString();
    qDeleteAll(contacts);
    if (!number.isEmpty())
        startCall(number);
}

void CRostik::onStartCall(QAction* action)
{
    startCall(action->text());
}

bool CRostik::startCall(QString number)
{
    std::uint32_t version = 1;
    phone::CallHandle raw = nullptr;
    phone::Code code = phone::CCAPI_OpenHandle(reinterpret_cast<const char16_t*>(m_phoneId.utf16()),
                                               &version, 0, &raw);
    const phone::UniqueHandle<phone::CallHandle, phone::CCAPI_CloseHandle> handle(raw);
    if (code == 0) {
        phone::CallRequest request;
        request.number = reinterpret_cast<const char16_t*>(number.utf16());
        std::uint8_t callId = 0;
        std::uint32_t cause = 0;
        code =
            phone::CCAPI_CreateCall(handle.get(), 0, phone::kVoiceCall, &request, &callId, &cause);
    }
    if (code == 0)
        return true;
    warn(this, errorText("Starting a call failed."));
    return false;
}

bool CRostik::setContactPicture(const QModelIndex& index, const QPixmap& picture)
{
    if (picture.isNull()) {
        warn(this, errorText("The file is not a valid JPG, JPEG, JPE, JFIF, BMP or PNG file."));
        return false;
    }
    const std::unique_ptr<CContactItem> contact(GetContactFromIndex(index));
    if (!contact)
        return false;
    if (!contact->GetThumbnail().isNull()) {
        CCommonMessageBox box(
            CCommonMessageBox::Question, rostik::contactsMessageTitle(),
            errorText("Are you sure you want to change the thumbnail of the contact?"),
            CCommonMessageBox::Yes | CCommonMessageBox::No, this, Qt::Dialog);
        if (box.exec() != CCommonMessageBox::Yes)
            return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    contact->SetThumbnail(rostik::scaledPixmap(picture, kPictureBox.width(), kPictureBox.height()));
    const std::uint32_t status = contact->Save(m_phoneId);
    bool result = false;
    if (status != 0) {
        rostik::showContactWriteError(this, status);
    } else {
        CUid id = contact->uid();
        onContactUpdated(id);
        result = true;
    }
    QApplication::restoreOverrideCursor();
    return result;
}
