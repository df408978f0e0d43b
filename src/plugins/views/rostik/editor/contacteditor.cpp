/*
 * Runs the dialog in which one contact is shown, changed, saved, deleted or called. setContact
 * puts a copy into m_contact, and storeForm brings it up to date before a save or a closing
 * question. Saving goes to a vCard file when the contact has a path, otherwise through a thread to
 * the phone, whose result arrives in onSaveFinished. Phone signals change m_connected and
 * m_phoneNotSelected, from which updateControls derives what is enabled and which advice is shown,
 * so it has to follow such a change. Both closing routes pass confirmClose, which relies on the
 * modified flag and m_saved.
 */
#include "rostik/editor/contacteditor.h"

#include "corbane/contacts/contactmanager.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/frame/commondialogframe.h"
#include "corbane/services/corbane.h"
#include "phone/devicemanager.h"
#include "phone/devicewatch.h"
#include "rostik/common/helpers.h"
#include "rostik/editor/7bitvalidator.h"
#include "rostik/editor/contactstextedit.h"
#include "rostik/editor/fullnamedlg.h"
#include "rostik/editor/nameedit.h"
#include "rostik/editor/phonenumbervalidator.h"
#include "rostik/editor/simpletab.h"
#include "rostik/editor/thumbnailbutton.h"
#include "rostik/editor/urlvalidator.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/list/contactlistview.h"
#include "rostik/model/phone/savethread.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBox>

#include <utility>

namespace {

constexpr int kHelpTopic = 5001;
constexpr int kNameButtonPadding = 4;

QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

QString editorMessageTitle()
{
    return translated("Messagebox title", "Contact Editor");
}

bool askYesNo(QWidget* parent, const QString& text)
{
    CCommonMessageBox box(CCommonMessageBox::Question, editorMessageTitle(), text,
                          CCommonMessageBox::Yes | CCommonMessageBox::No, parent, Qt::Dialog);
    return box.exec() == CCommonMessageBox::Yes;
}

void warn(QWidget* parent, const QString& text)
{
    CCommonMessageBox::warning(parent, editorMessageTitle(), text, CCommonMessageBox::Ok);
}

/// "Full Name", padded when the labels beside it are short.
QString nameButtonText(const QList<QLabel*>& labels)
{
    // The limit is the length of the text plus 4. Untranslated, that is 9 + 4 = 13: a longest
    // label of 12 characters gives the padded text, one of 13 the plain text. Without labels the
    // text is padded.
    const QString text = translated("Button text", "Full Name");
    qsizetype longest = 0;
    for (const QLabel* label : labels)
        longest = std::max(longest, label->text().size());
    if (longest < text.size() + kNameButtonPadding)
        return QStringLiteral("  ") + text + QStringLiteral("  ");
    return text;
}

} // namespace

// The form has to be set up before the steps that reach into its widgets. The contact starts out
// empty but not null, so it can be used before setContact is called.
CContactEditor::CContactEditor(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_contact(std::make_unique<CContactItem>())
{
    setAttribute(Qt::WA_AlwaysShowToolTips);
    ui.setupUi(this);
    applyThemeAndMargins();

    m_frame = new CCommonDialogFrame(this);
    m_frame->showSizeGrip();
    m_frame->frameWidget(this);

    arrangeNameFields();
    setTabTitles();
    setLabelTexts();
    setValidators();
    initControls();
    if (parent && parent->inherits("CRostik")) {
        for (QWidget* widget : ui.pushToTalkAndShareViewRows)
            widget->hide();
    }
    connect(&m_callMenu, &QMenu::aboutToShow, this, &CContactEditor::onAboutToShowCallMenu);
    connect(&m_callMenu, &QMenu::triggered, this, &CContactEditor::onCallMenuItemTriggered);
    connectFields();
    connectPictureCommands();
}

CContactEditor::~CContactEditor()
{
    // The thread writes the contact copy, so it ends before the copy goes.
    if (m_saveThread)
        m_saveThread->wait();
}

void CContactEditor::applyThemeAndMargins()
{
    ui.frame->setProperty("com_kavrel_themeRole", QStringLiteral("dialog.frame.bottom"));
    for (CThumbnailButton* button : {ui.thumbnailButton, ui.commonThumbnailButton})
        button->setProperty("com_kavrel_themeRole",
                            QStringLiteral("contactEditor.button.thumbnail"));

    ui.helpButton->setText(translated("Button text", "Help"));
    ui.callButton->setText(translated("Button text", "Call"));
    ui.callButton->setToolTip(ui.callButton->text().remove(u'&'));
    ui.deleteButton->setText(translated("Button text", "Delete"));
    ui.saveButton->setText(translated("Button text", "Save"));
    ui.closeButton->setText(translated("Button text", "Cancel"));

    const std::pair<QWidget*, QMargins> margins[] = {
        {ui.advancedPage, {0, 13, 0, 0}},
        {ui.tab, {20, 11, 10, 11}},
        {ui.commonTab, {20, 11, 10, 11}},
        {ui.location(Location::General).tab, {20, 11, 20, 11}},
        {ui.location(Location::Home).tab, {20, 11, 20, 11}},
        {ui.location(Location::Business).tab, {20, 11, 20, 11}},
    };
    // Layout margins and the widget's own contents margins add up, so the layout's are cleared and
    // the numbers in the table are the whole inset.
    for (const auto& [widget, contents] : margins) {
        if (widget->layout())
            widget->layout()->setContentsMargins({});
        widget->setContentsMargins(contents);
    }
}

void CContactEditor::arrangeNameFields()
{
    ui.fnameEdit->setFocus();
    const bool japanese = QLocale().language() == QLocale::Japanese;
    for (QWidget* pronunciation : std::initializer_list<QWidget*>{
             ui.fNameProncunciationEdit, ui.lNameProncunciationEdit,
             ui.commonFNameProncunciationEdit, ui.commonLNameProncunciationEdit})
        pronunciation->setVisible(japanese);
    // A true name order keeps the rows as the form lays them out. Otherwise both are rebuilt with
    // the last name and its pronunciation first.
    if (CContactManager::GetNameOrder())
        return;

    // A widget holds one layout at a time, so the old one is deleted before the new row is made on
    // the frame. Deleting a layout leaves its widgets alive as children of the frame, ready to be
    // added again. The object name is carried over and the tab order set anew, since neither comes
    // with the new layout.
    const auto relayOut = [](QFrame* frame, const std::array<QWidget*, 4>& fields) {
        const QString layoutName = frame->layout()->objectName();
        delete frame->layout();
        auto* row = new QHBoxLayout(frame);
        row->setObjectName(layoutName);
        row->setSpacing(10);
        row->setContentsMargins({});
        for (QWidget* field : fields)
            row->addWidget(field);
        for (std::size_t i = 1; i < fields.size(); ++i)
            QWidget::setTabOrder(fields[i - 1], fields[i]);
    };
    relayOut(ui.nameFrame,
             {ui.lnameEdit, ui.lNameProncunciationEdit, ui.fnameEdit, ui.fNameProncunciationEdit});
    relayOut(ui.commonNameFrame, {ui.commonLNameEdit, ui.commonLNameProncunciationEdit,
                                  ui.commonFNameEdit, ui.commonFNameProncunciationEdit});
    ui.lnameEdit->setFocus();
}

void CContactEditor::setTabTitles()
{
    ui.toolBox->setItemText(0, translated("Tab title", "Simple"));
    ui.toolBox->setItemText(1, translated("Tab title", "Advanced"));
    const char* tabs[] = {"Common", "General", "Home", "Business"};
    for (int i = 0; i < 4; ++i)
        ui.tabWidget->setTabText(i, translated("Tab title", tabs[i]));
    ui.toolBox->setCurrentIndex(0);
    ui.tabWidget->setCurrentIndex(0);
}

void CContactEditor::setLabelTexts()
{
    const QRegularExpression colonLabels(
        QRegularExpression::wildcardToRegularExpression(QStringLiteral("colonLabel*")),
        QRegularExpression::CaseInsensitiveOption);
    for (QLabel* label : findChildren<QLabel*>()) {
        if (colonLabels.match(label->objectName()).hasMatch())
            label->setText(translated("Label text", ":"));
    }
    ui.fnameEdit->setText(translated("Label text", "First name"));
    ui.lnameEdit->setText(translated("Label text", "Last name"));
    ui.commonFNameEdit->setText(ui.fnameEdit->text());
    ui.commonLNameEdit->setText(ui.lnameEdit->text());
}

void CContactEditor::setValidators()
{
    // The validators are shared between fields and belong to the editor, because setValidator does
    // not take ownership.
    auto* number = new CPhoneNumberValidator(this);
    auto* sevenBit = new C7BitValidator(this);
    auto* url = new CUrlValidator(this);
    for (CContactsLineEdit* edit : {ui.simple.mobile, ui.simple.phone, ui.simple.fax})
        edit->setValidator(number);
    ui.simple.email->setValidator(sevenBit);
    for (Location where : kLocations) {
        const LocationFields& fields = ui.location(where);
        for (CContactsLineEdit* edit : {fields.mobile, fields.phone, fields.fax, fields.videoCall})
            edit->setValidator(number);
        fields.email->setValidator(sevenBit);
        fields.webAddress->setValidator(url);
    }
}

void CContactEditor::initControls()
{
    ui.nameButton->setText(nameButtonText(ui.simpleLabels));
    ui.commonNameButton->setText(nameButtonText(ui.commonLabels));
    for (CThumbnailButton* button : {ui.thumbnailButton, ui.commonThumbnailButton}) {
        button->clearThumbnail();
        // Widget scope limits Delete and Paste to the time when this thumbnail button has the
        // focus, so the same keys keep their meaning in the text fields.
        auto* remove = new QShortcut(QKeySequence::Delete, button);
        remove->setContext(Qt::WidgetShortcut);
        connect(remove, &QShortcut::activated, this, &CContactEditor::on_deleteThumbnail);
        auto* paste = new QShortcut(QKeySequence::Paste, button);
        paste->setContext(Qt::WidgetShortcut);
        connect(paste, &QShortcut::activated, this, &CContactEditor::onPasteThumbnail);
        connect(button, &CThumbnailButton::thumbnailChanged, this,
                &CContactEditor::onThumbnailChanged);
    }
    ui.helpButton->setToolTip(translated("Tooltip", "Open help"));
    m_helpShortcut = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(m_helpShortcut, &QShortcut::activated, this, &CContactEditor::on_helpButton_clicked);
    m_saveShortcut = new QShortcut(QKeySequence::Save, this);
    connect(m_saveShortcut, &QShortcut::activated, this, &CContactEditor::on_saveButton_clicked);
    ui.closeButton->setToolTip(translated("Button text", "Cancel"));
    ui.saveButton->setDefault(true);
    // Taken by reference, so the new action lands in the array. The actions stay hidden and
    // without text until onAboutToShowCallMenu fills them from the number fields.
    for (QAction*& action : m_callActions) {
        action = new QAction(this);
        action->setVisible(false);
        m_callMenu.addAction(action);
    }
    ui.callButton->setMenu(&m_callMenu);

    connect(ui.nameButton, &QPushButton::clicked, this, &CContactEditor::on_nameButton_clicked);
    connect(ui.commonNameButton, &QPushButton::clicked, this,
            &CContactEditor::on_commonNameButton_clicked);
    connect(ui.helpButton, &QPushButton::clicked, this, &CContactEditor::on_helpButton_clicked);
    connect(ui.deleteButton, &QPushButton::clicked, this, &CContactEditor::on_deleteButton_clicked);
    connect(ui.saveButton, &QPushButton::clicked, this, &CContactEditor::on_saveButton_clicked);
    connect(ui.closeButton, &QPushButton::clicked, this, &CContactEditor::on_closeButton_clicked);
    connect(ui.callButton, &QPushButton::clicked, this, &CContactEditor::on_callButton_clicked);
}

void CContactEditor::setPhoneInfo(const QString& imei, const QString& name, bool connected,
                                  bool callsSupported, bool picturesSupported)
{
    m_phoneImei = imei;
    m_phoneName = name;
    m_connected = connected;
    m_callsSupported = callsSupported;
    m_picturesSupported = picturesSupported;
    const QString device = name.isEmpty() ? translated("Dialog title", "No device selected") : name;
    setWindowTitle(translated("Dialog title", "New Contact") + QStringLiteral(" - ") + device);
    updateControls();
}

void CContactEditor::setContact(const CContactItem* contact)
{
    // The editor works on its own copy, so edits do not touch the caller's contact, and a null
    // pointer gives an empty one. The picture flag is cleared as well, since a change made to the
    // previous contact's picture no longer counts.
    m_contact = std::make_unique<CContactItem>(contact ? *contact : CContactItem());
    m_pictureChanged = false;
    fillForm();
}

void CContactEditor::setMobileNumber(const QString& number)
{
    // The simple page and the General tab both show this number, so both fields are set.
    ui.simple.mobile->setText(number);
    ui.location(Location::General).mobile->setText(number);
    setContactModified(true);
    updateControls();
}

void CContactEditor::enableSave()
{
    // The flag outlasts this call: updateControls reads it after its own rule for Save, so a later
    // refresh does not disable the button again.
    m_saveAlwaysEnabled = true;
    ui.saveButton->setEnabled(true);
}

bool CContactEditor::isEditable() const
{
    // A file path is enough by itself, as such a contact needs no phone. Without one, the phone
    // has to be connected and the editor must not be window-modal.
    return (m_connected && !isWindowModalEditor()) || !m_contact->GetFilePath().isEmpty();
}

void CContactEditor::updateControls()
{
    if (!m_contact)
        return;
    const bool editable = isEditable();
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // The date edit's own line edit follows the check box instead.
        if (!qobject_cast<QDateEdit*>(edit->parentWidget()))
            edit->setEnabled(editable);
    }
    for (QTextEdit* edit : findChildren<QTextEdit*>())
        edit->setEnabled(editable);

    for (CThumbnailButton* button : {ui.thumbnailButton, ui.commonThumbnailButton}) {
        if (m_picturesSupported)
            button->setDeviceConnected(editable);
        else
            button->hide();
    }
    updateBirthdayControls(ui.commonBirthdayCheckBox->isChecked());
    ui.commonBirthdayCheckBox->setEnabled(editable);
    ui.commonBirthdayEdit->setEnabled(editable && ui.commonBirthdayCheckBox->isChecked());

    const QString nameTip =
        editable ? translated("Tooltip text", "Click to edit all parts of the contact's name")
                 : translated("Tooltip text", "Click to show full name");
    ui.nameButton->setToolTip(nameTip);
    ui.commonNameButton->setToolTip(nameTip);
    ui.saveButton->setEnabled(editable && isWindowModified());
    const QString saveTip = editable ? translated("Tooltip text", "Save contact") : saveAdvice();
    // Delete stays disabled for a contact without a uid, even when its fields can be edited.
    const bool deletable = editable && m_contact->HasUid() && !m_contact->IsEmpty();
    const QString deleteTip =
        editable ? translated("Button text", "Delete")
        : m_phoneNotSelected
            ? translated("Tooltip", "Select the phone \"%1\" again to delete this contact")
                  .arg(m_phoneName)
            : translated("Tooltip", "Connect a device to delete this contact");
    if (m_saveAlwaysEnabled)
        ui.saveButton->setEnabled(true);

    if (isWindowModalEditor()) {
        ui.saveButton->hide();
        ui.deleteButton->hide();
        ui.callButton->hide();
        ui.closeButton->setToolTip(translated("Button text", "Close"));
        ui.nameButton->setEnabled(false);
        ui.commonNameButton->setEnabled(false);
    } else {
        ui.deleteButton->setEnabled(deletable);
        ui.saveButton->setToolTip(saveTip);
        ui.deleteButton->setToolTip(deleteTip);
    }
    updateCallButton();
}

QList<CContactsLineEdit*> CContactEditor::callFields() const
{
    // The order matters to the callers: onAboutToShowCallMenu pairs the fields with m_callActions
    // by index, so that array must not have more entries than the six fields here.
    // on_callButton_clicked takes the first filled field, phone numbers before mobile ones.
    const LocationFields& general = ui.location(Location::General);
    const LocationFields& home = ui.location(Location::Home);
    const LocationFields& business = ui.location(Location::Business);
    return {general.phone,  home.phone,  business.phone,
            general.mobile, home.mobile, business.mobile};
}

void CContactEditor::updateCallButton()
{
    if (!m_callsSupported) {
        ui.callButton->setEnabled(false);
        return;
    }
    const QList<CContactsLineEdit*> fields = callFields();
    const auto count =
        std::count_if(fields.cbegin(), fields.cend(),
                      [](const CContactsLineEdit* edit) { return !edit->text().isEmpty(); });
    // One number needs no choice: the menu is taken off and a click calls it directly. Two or more
    // bring the menu back. With numbers in home.phone and general.mobile, for example, count is 2
    // and a click opens the menu.
    if (count >= 1 && m_connected) {
        ui.callButton->setEnabled(true);
        ui.callButton->setMenu(count >= 2 ? &m_callMenu : nullptr);
    } else {
        ui.callButton->setMenu(nullptr);
        ui.callButton->setEnabled(false);
    }
}

void CContactEditor::onAboutToShowCallMenu()
{
    const QList<CContactsLineEdit*> fields = callFields();
    // Read afresh at each opening, so the menu follows edits made since the last one.
    for (std::size_t i = 0; i < m_callActions.size(); ++i) {
        const QString number = fields.at(qsizetype(i))->text();
        m_callActions[i]->setVisible(!number.isEmpty());
        if (!number.isEmpty())
            m_callActions[i]->setText(number);
    }
}

void CContactEditor::on_callButton_clicked()
{
    // With a menu the button only opens it.
    if (ui.callButton->menu())
        return;
    for (const CContactsLineEdit* edit : callFields()) {
        if (!edit->text().isEmpty()) {
            emit startCall(edit->text());
            return;
        }
    }
    emit startCall({});
}

void CContactEditor::onCallMenuItemTriggered(QAction* action)
{
    // The action's text is the number itself, as onAboutToShowCallMenu set it, so nothing may be
    // added to that text for display.
    emit startCall(action->text());
}

QString CContactEditor::saveAdvice() const
{
    // The flag tells two remedies apart: a phone still plugged in has to be selected again, a
    // missing one has to be connected.
    if (m_phoneNotSelected) {
        return translated("Error message",
                          "Select the phone \"%1\" again to save changes to this contact")
            .arg(m_phoneName);
    }
    return translated("Error message", "Connect a device to save changes to this contact");
}

void CContactEditor::onPhoneConnected(const QString& strImei)
{
    if (strImei != m_phoneImei)
        return;
    m_connected = true;
    m_phoneNotSelected = false;
    // With the phone back, plugging no longer matters, so the watch ends; the next disconnection
    // starts a new one.
    mp_phoneWatch.reset();
    updateControls();
}

void CContactEditor::onPhoneDisconnected(const QString& strImei)
{
    if (strImei != m_phoneImei)
        return;
    // Worked out before m_connected is cleared, as it depends on the old value. A second report
    // for a phone already gone therefore gives false and no further warning.
    const bool changesLeftUnsaved = m_connected && isWindowModified();
    // Read-only before the warning, so that the form behind it no longer offers Save.
    m_connected = false;
    watchOwnPhone();
    // True when the phone is still plugged in and merely no longer the selected one, which changes
    // the advice from connecting to selecting.
    m_phoneNotSelected = phone::isConnected(m_phoneImei);
    updateControls();
    if (changesLeftUnsaved)
        warnOfUnsavedChangesLater();
}

// Told once the workspace's change of phone has returned: a box shown from within the change
// would hold it until answered.
void CContactEditor::warnOfUnsavedChangesLater()
{
    // The exchange sets the flag and tells whether it was set already, so several disconnections
    // before the event loop runs lead to one box.
    if (std::exchange(m_unsavedChangesWarningDue, true))
        return;
    const auto tell = [this] {
        // Cleared before the box opens: the box runs its own event loop, and a disconnection
        // during it must be able to queue a new warning.
        m_unsavedChangesWarningDue = false;
        // A phone that came back meanwhile leaves nothing to warn of; the advice is the one
        // that holds by now.
        if (!m_connected)
            warn(this, saveAdvice());
    };
    // Queued with the editor as context, so the call is dropped if the editor is destroyed first
    // and the captured pointer is not used after that.
    QMetaObject::invokeMethod(this, tell, Qt::QueuedConnection);
}

// Watching before the phone is asked about, so that no change after the answer goes untold.
void CContactEditor::watchOwnPhone()
{
    if (mp_phoneWatch)
        return;
    mp_phoneWatch = std::make_unique<phone::DeviceWatch>();
    connect(mp_phoneWatch.get(), &phone::DeviceWatch::pluggingChanged, this,
            &CContactEditor::followPlugging);
}

void CContactEditor::followPlugging(const QString& serial, bool plugged)
{
    if (serial != m_phoneImei || m_connected)
        return;
    m_phoneNotSelected = plugged;
    updateControls();
}

void CContactEditor::on_saveButton_clicked()
{
    setCursor(Qt::WaitCursor);
    // The contact must hold the current field values before it is tested and written.
    storeForm();
    if (m_contact->IsEmpty()) {
        rostik::showContactWriteError(this, rostik::kNothingDone);
        setContactModified(false);
        unsetCursor();
        return;
    }
    // Nothing is written from a window-modal editor: the values stay in m_contact, and m_saved
    // tells that they were confirmed. The modified flag is cleared before close, since
    // confirmClose could otherwise ask whether to save.
    if (isWindowModalEditor()) {
        setContactModified(false);
        m_saved = true;
        unsetCursor();
        close();
        return;
    }
    // A file path takes precedence over the phone, even a connected one. When writing fails, the
    // modified flag and the editor stay as they are, so the user can try again.
    if (!m_contact->GetFilePath().isEmpty()) {
        const bool written = m_contact->SaveVCardFile(m_contact->GetFilePath(), nullptr);
        unsetCursor();
        if (!written) {
            warn(this, translated("Error message", "Writing the contact failed."));
            return;
        }
        setContactModified(false);
        m_saved = true;
        close();
        return;
    }
    // Returns before the contact is written; the wait cursor set above stays until onSaveFinished
    // removes it.
    saveToPhone();
}

void CContactEditor::saveToPhone()
{
    emit StartUpdating();
    // The thread object is made once and used again for later saves, so the connection is made
    // once too; connecting at each save would run onSaveFinished several times.
    if (!m_saveThread) {
        m_saveThread = std::make_unique<CSaveThread>();
        connect(m_saveThread.get(), &CSaveThread::SaveFinished, this,
                &CContactEditor::onSaveFinished);
    }
    // Only a pointer is handed over, so m_contact must be neither replaced nor changed while the
    // thread runs. The application-modal busy dialog keeps the user away from the fields
    // meanwhile.
    m_saveThread->setup(m_phoneImei, m_contact.get());
    m_saveThread->start(QThread::InheritPriority);
    if (m_busyDialog)
        return;
    m_busyDialog = std::make_unique<CCommonBusyProgressDialog>(
        translated("Label text", "Saving contact..."), QString(), false, this);
    m_busyDialog->setWindowModality(Qt::ApplicationModal);
    m_busyDialog->show();
}

void CContactEditor::endBusyDialog()
{
    if (!m_busyDialog)
        return;
    m_busyDialog->done(QDialog::Accepted);
    // Deletion is left to the event loop, so the dialog is not destroyed inside a call that still
    // uses it, and the emptied pointer lets the next save make a new one.
    m_busyDialog.release()->deleteLater();
}

void CContactEditor::onSaveFinished(std::uint32_t dwRet)
{
    endBusyDialog();
    unsetCursor();
    if (dwRet == 0) {
        // Success is marked before close, so that confirmClose finds no open changes and lets the
        // editor go.
        setContactModified(false);
        m_saved = true;
        CUid id = m_contact->uid();
        emit contactUpdated(id);
        close();
        return;
    }
    // Nothing changed on the phone, so the list stops waiting for the change.
    emit FinishUpdating();
    // A lost phone gets no box from here: onPhoneDisconnected warns of unsaved changes by itself.
    if (dwRet != rostik::kPhoneNotConnected)
        rostik::showContactWriteError(this, dwRet);
}

void CContactEditor::on_deleteButton_clicked()
{
    if (!m_contact)
        return;
    if (!askYesNo(this,
                  translated("Error message", "Are you sure you want to delete the contact?")))
        return;
    // Announced before the deletion starts; the failure branch has to take it back with
    // FinishUpdating.
    emit StartUpdating();
    if (!m_contact->Delete(m_phoneImei)) {
        // The contact is still on the phone, so it stays in the list and its groups.
        emit FinishUpdating();
        warn(this, translated("Error message", "Failed to delete contact."));
        return;
    }
    CUid id = m_contact->uid();
    emit contactDeleted(id);
    // Without this, close could ask whether to save the contact that was just deleted.
    setContactModified(false);
    close();
}

bool CContactEditor::confirmClose()
{
    // The question comes up only when there are changes and Save is enabled; an editor that cannot
    // save closes without it. storeForm runs first because IsEmpty judges the contact and not the
    // fields, and an empty contact closes unasked.
    if (isWindowModified() && ui.saveButton->isEnabled() && m_contact) {
        storeForm();
        if (!m_contact->IsEmpty()) {
            CCommonMessageBox box(CCommonMessageBox::Question, editorMessageTitle(),
                                  translated("Error message", "Do you want to save the changes?"),
                                  CCommonMessageBox::Yes | CCommonMessageBox::No
                                      | CCommonMessageBox::Cancel,
                                  this, Qt::Dialog);
            const int answer = box.exec();
            if (answer == CCommonMessageBox::Cancel)
                return false;
            if (answer == CCommonMessageBox::Yes) {
                on_saveButton_clicked();
                // A save to the phone goes on from the event loop and closes the editor once it
                // has succeeded; a failed save keeps the editor, and the user's changes, open.
                if (!m_saved)
                    return false;
            }
        }
    }
    // Reached after the answer No as well, with the changes written nowhere.
    emit closedCE(this);
    return true;
}

void CContactEditor::closeEvent(QCloseEvent* event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

void CContactEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The exchange lets only the first showing fit the pages, so a size the user chose later is
    // kept when the editor is shown again.
    if (!std::exchange(m_fitted, true))
        fitPages();
}

void CContactEditor::fitPages()
{
    // The layout is activated before heights are measured, since sizes from before that step could
    // be out of date.
    layout()->activate();
    // The shortfall in height, never below zero. With a page that needs 520 and a viewport of 480
    // it is 40, and the window grows by 40, but not beyond the screen's available height.
    int missing = 0;
    for (QWidget* page : {ui.simplePage}) {
        const QWidget* viewport = page->parentWidget();
        if (viewport)
            missing = std::max(missing, page->minimumSizeHint().height() - viewport->height());
    }
    if (missing <= 0)
        return;
    int height = this->height() + missing;
    if (const QScreen* screen = this->screen())
        height = std::min(height, screen->availableGeometry().height());
    resize(width(), height);
}

void CContactEditor::reject()
{
    // Escape reaches a dialog through reject and not through closeEvent, so the question about
    // unsaved changes has to be asked here too.
    if (confirmClose())
        QDialog::reject();
}

void CContactEditor::on_closeButton_clicked()
{
    close();
}

void CContactEditor::on_helpButton_clicked()
{
    CCorbane::showHelp(this, kHelpTopic);
}

void CContactEditor::activateDialog()
{
    activateWindow();
}

void CContactEditor::on_commonNameButton_clicked()
{
    on_nameButton_clicked();
}

void CContactEditor::on_nameButton_clicked()
{
    // Taken before the dialog's results go into m_title, m_middleName and m_suffix, so that the
    // comparison at the end has the old name.
    const QString before = updateTitle();
    CFullNameDlg dialog(this);
    dialog.init(m_title, ui.commonFNameEdit->enteredText(), m_middleName,
                ui.commonLNameEdit->enteredText(), m_suffix, m_connected);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString first;
    QString last;
    dialog.getNames(m_title, first, m_middleName, last, m_suffix);
    ui.fnameEdit->setEnteredText(first);
    ui.commonFNameEdit->setEnteredText(first);
    ui.lnameEdit->setEnteredText(last);
    ui.commonLNameEdit->setEnteredText(last);
    // Accepting the dialog without a change leaves the modified flag alone.
    if (updateTitle() != before)
        setContactModified(true);
}
