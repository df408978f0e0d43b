#pragma once

#include "almery/editor/entryeditorform.h"

#include <QDateTime>
#include <QDialog>
#include <QMutex>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <memory>

class CCalendarItem;
class CCommonDialogFrame;
class CCommonMessageBox;
class QShortcut;

/// The window in which one calendar entry is created or changed. It never writes to the phone and
/// never deletes itself: Save emits `entryCreated` and Cancel `Cancelled`, both with the editor,
/// and the plug-in reads the result, writes it and deletes every editor that is closing.
class CEntryEditor : public QDialog, private Ui::CEntryEditorClass
{
    Q_OBJECT

public:
    /// With `item` an existing entry is opened and `type`, `start` and `end` are not used;
    /// otherwise a new entry of `type` begins at `start` and `end` where they are given.
    /// `ignoreGivenTimes` keeps only their dates.
    CEntryEditor(QWidget* parent, Qt::WindowFlags f, bool resizable, CCalendarItem* item,
                 const QString& imei, int type, const QDateTime& start, const QDateTime& end,
                 bool ignoreGivenTimes);
    ~CEntryEditor() override;

    /// The entry to write once `entryCreated` has come; the editor keeps it.
    CCalendarItem* editedItem() const { return mp_editedItem.get(); }
    /// The entry as it was, when an existing one is edited; else null.
    CCalendarItem* originalItem() const;
    bool isModified() const;
    bool isClosing() const { return m_closing; }
    QString imei() const { return m_imei; }

    /// After `entryCreated`, when the write failed: the editor is open again with the input as
    /// the user left it.
    void reopenAfterFailedSave();
    /// Ends a message box that the editor is showing, so that the editor can be deleted later.
    void endModalDialogs();
    /// Whether the editor's own phone, the only one that its entry is saved to, is plugged in.
    /// Without it the editor says so in its window and refuses Save with the advice to connect
    /// the phone, keeping the input. Shows no box: it is told while the workspace changes phones.
    void setPhoneConnected(bool connected);

    /// The most editors that may exist at a time in the process.
    static constexpr int kMaximumInstances = 10;
    static int instanceCount();
    static void setDeviceTypeFlag(bool limited);
    static bool deviceTypeFlag();
    static void loadPhoneContent(const QString& imei, const QString& document);
    static int fieldMaxLength(const QString& imei, std::uint32_t fieldId);
    static int recurrenceMaxInterval(const QString& imei, std::uint32_t recurrenceType);

signals:
    void entryCreated(void* pThis);
    void Cancelled(void* pThis);

private slots:
    void onSave();
    void onHelp();
    void onCancel();
    void onResizeEvent(bool force_minimum);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void applyTexts();
    void createDefaultItem(int type, const QDateTime& start, const QDateTime& end);
    void createNewEntry(const QString& imei, int type, const QDateTime& start,
                        const QDateTime& end);
    void openCalendarEntry(const QString& imei, const CCalendarItem* item);
    void createSpecificEditor(int type);
    bool validateData();
    void showError(const QString& message);
    void showPhoneNotice(bool shown);
    int noticeHeight() const;
    void moveMemoEnd(int days);

    std::unique_ptr<CCalendarItem> mp_editedItem;
    std::unique_ptr<CCalendarItem> mp_originalItem;
    std::unique_ptr<CCommonDialogFrame> mp_frame;
    QString m_imei;
    bool m_editingExisting = false;
    bool m_closing = false;
    bool m_phoneConnected = true;
    bool m_ignoreGivenTimes;
    QPointer<CCommonMessageBox> mp_errorBox;
    QMutex m_errorBoxLock;
    std::unique_ptr<QShortcut> mp_helpShortcut;

    static int s_instanceCount;
    static std::atomic<bool> s_deviceTypeFlag;
};
