#pragma once

#include "rostik/editor/contacteditorform.h"

#include <QDialog>
#include <QMenu>

#include <array>
#include <cstdint>
#include <memory>

class CCommonBusyProgressDialog;
class CCommonDialogFrame;
class CContactItem;
class CSaveThread;
class CUid;
class QShortcut;

namespace phone {
class DeviceWatch;
}

/// The dialog in which the user creates, views, changes, deletes and calls one contact.
///
/// The editor works on its own copy of the contact and writes it back on Save: to the phone on a
/// worker thread, to the vCard file that it came from, or, when it is window-modal, only to its
/// caller, which reads `contactItem` and `isSaved` after `exec`.
class CContactEditor : public QDialog
{
    Q_OBJECT

public:
    explicit CContactEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CContactEditor() override;

    void setPhoneInfo(const QString& imei, const QString& name, bool connected, bool callsSupported,
                      bool picturesSupported);
    /// Shows a copy of `contact`; the caller keeps its own.
    void setContact(const CContactItem* contact);
    /// Fills in the mobile number of a new contact.
    void setMobileNumber(const QString& number);
    /// Keeps Save enabled whatever the state, for a card that is not on the phone yet.
    void enableSave();
    /// The editor's copy, which it keeps.
    CContactItem* contactItem() const { return m_contact.get(); }
    bool isSaved() const { return m_saved; }
    /// A save to the phone is under way; the editor closes itself when it succeeds.
    bool isSaving() const { return m_busyDialog != nullptr; }

    const CContactEditorForm& form() const { return ui; }

signals:
    /// A write or a delete is about to change the phone's contacts.
    void StartUpdating();
    /// The change that `StartUpdating` announced failed; nothing changed.
    void FinishUpdating();
    void contactUpdated(CUid& id);
    void contactDeleted(CUid& id);
    void closedCE(CContactEditor* thisEditor);
    void startCall(QString number);

public slots:
    void onPhoneConnected(const QString& strImei);
    /// Makes the editor read-only. Changes left unsaved are warned of in a box once the caller
    /// has returned, since the workspace tells of it while it changes phones.
    void onPhoneDisconnected(const QString& strImei);
    void onThumbnailChanged();
    void activateDialog();
    void onSaveFinished(std::uint32_t dwRet);
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_nameButton_clicked();
    void on_commonNameButton_clicked();
    void on_helpButton_clicked();
    void on_deleteButton_clicked();
    void on_saveButton_clicked();
    void on_closeButton_clicked();
    void on_callButton_clicked();
    void onAboutToShowCallMenu();
    void onCallMenuItemTriggered(QAction* action);

    // Picture commands.
    void on_thumbnailButton_clicked();
    void on_commonThumbnailButton_clicked();
    void on_thumbnailButton_customContextMenuRequested(const QPoint& position);
    void on_commonThumbnailButton_customContextMenuRequested(const QPoint& position);
    void onPictureMenuRequested(CThumbnailButton* button, const QPoint& position);
    void onCopyThumbnail();
    void onPasteThumbnail();
    void on_deleteThumbnail();

    // The street, the one field of an address with more than one line, in both directions.
    void on_streetEdit_textChanged();
    void on_generalStreetEdit_textChanged();
    void on_homeStreetEdit_textChanged();
    void on_businessStreetEdit_textChanged();
    void on_commonNotesEdit_textChanged();

private:
    /// The Simple page's fields that follow one of the Advanced page's tabs.
    enum class Mirrored { Mobile, Phone, Email, Fax };

    // Construction.
    void applyThemeAndMargins();
    void arrangeNameFields();
    void setTabTitles();
    void setLabelTexts();
    void setValidators();
    void initControls();
    void connectFields();
    void connectSimpleFields();
    void connectLocationFields();
    void connectPictureCommands();

    // Editable state.
    bool isEditable() const;
    bool isWindowModalEditor() const { return windowModality() == Qt::WindowModal; }
    void updateControls();
    /// What the user is to do before the editor can save again.
    QString saveAdvice() const;
    void warnOfUnsavedChangesLater();
    /// While the editor is without its phone: whether it is plugged in tells which advice holds.
    void watchOwnPhone();
    void followPlugging(const QString& serial, bool plugged);
    void updateCallButton();
    QList<CContactsLineEdit*> callFields() const;

    // Fields, in contacteditorfields.cpp.
    void fillForm();
    void fillLocation(Location where);
    void storeForm();
    void storeLocation(Location where);
    void setContactModified(bool modified);
    bool isFormEmpty();
    QString updateTitle();
    void refreshSimple(Mirrored kind);
    void copyToLocation(Mirrored kind, const QString& text);
    void copyAddressPart(CContactsLineEdit* LocationFields::*part, const QString& text);
    void refreshSimpleAddressPart(CContactsLineEdit* LocationFields::*part);
    void refreshSimpleStreet();
    void fillBirthday();
    void storeBirthday();
    void updateBirthdayControls(bool on);
    static QString toDeviceLineBreaks(QString text);
    LocationFields& addressLocationFields();
    int& locationOf(Mirrored kind);

    // Saving.
    void saveToPhone();
    void endBusyDialog();
    bool confirmClose();

    // Pictures.
    void takePicture(const QPixmap& picture);
    void markPictureChanged();

    /// Makes the dialog tall enough for its longest page, within the screen.
    void fitPages();

    bool m_callsSupported = false;
    bool m_fitted = false;
    CContactEditorForm ui;
    CCommonDialogFrame* m_frame = nullptr;
    std::array<int, 4> m_locations{256, 256, 256, 256};
    int m_addressLocation = 256;
    QString m_phoneImei;
    QString m_phoneName;
    bool m_connected = false;
    /// Set while the editor is without its phone and that phone is plugged in, another being the
    /// selected one: choosing it again, not connecting it, lets the editor save.
    bool m_phoneNotSelected = false;
    /// Only while the editor is without its phone.
    std::unique_ptr<phone::DeviceWatch> mp_phoneWatch;
    bool m_unsavedChangesWarningDue = false;
    bool m_saved = false;
    bool m_saveAlwaysEnabled = false;
    bool m_picturesSupported = false;
    /// The stored picture's bytes are written back as they were unless the user changed it.
    bool m_pictureChanged = false;
    std::unique_ptr<CContactItem> m_contact;
    QString m_title, m_middleName, m_suffix;
    std::unique_ptr<CCommonBusyProgressDialog> m_busyDialog;
    std::unique_ptr<CSaveThread> m_saveThread;
    QMenu m_callMenu;
    std::array<QAction*, 6> m_callActions{};
    QShortcut* m_helpShortcut = nullptr;
    QShortcut* m_saveShortcut = nullptr;
};
