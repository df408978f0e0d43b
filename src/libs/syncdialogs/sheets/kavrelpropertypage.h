#pragma once

#include "syncdialogs/base/dynamichotkeys.h"
#include "syncdialogs/base/kavrelcontrolconverter.h"
#include "syncdialogs/base/kavreldialog.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

class QDialog;
class QFileDialog;

namespace platform {
class MessageEvent;
}

namespace quenlo2 {
/// The partnership that a sheet's pages edit. The library only hands it from the sheet's
/// builder to the pages; it never looks inside.
class CSetupCollection;
} // namespace quenlo2

namespace syncdialogs {

/// Wizard button flags of NotifySheet.
enum WizardButtons : std::uint32_t {
    PSWIZB_BACK = 1,
    PSWIZB_NEXT = 2,
    PSWIZB_FINISH = 4,
};

/// Answers of OnWizardNext and OnWizardBack besides a page id to go to.
inline constexpr int kWizardDefault = 0;
inline constexpr int kWizardStay = -1;

/// One page of a skinned property sheet: a window made from the language library's template of
/// the page id (also the string id of its window text and the base of its help topic), shown by
/// its sheet as a wizard step or as a tab. Its window may be made and destroyed more than once;
/// each initialisation rebuilds its skinned controls from scratch.
class KAVREL_EXPORT CKavrelPropertyPage : public QObject,
                                          public CKavrelControlConverter,
                                          public CDynamicHotKeys
{
public:
    explicit CKavrelPropertyPage(std::uint32_t pageId);
    /// Leaves the sheet that holds it.
    ~CKavrelPropertyPage() override;

    /// Sets the template and the string shown as the tab's or the wizard's caption (0: the
    /// page id's string).
    void Construct(std::uint32_t pageId, std::uint32_t captionId);
    std::uint32_t GetPageId() const { return m_nPageId; }
    std::uint32_t GetCaptionId() const { return m_nCaptionId ? m_nCaptionId : m_nPageId; }
    /// The caption string's text.
    QString GetCaption() const;

    /// Makes the window as a child of `parent` and initialises it; false without a template.
    /// A page that has a window keeps it.
    bool Create(QWidget* parent);
    void DestroyWindow();
    /// The page's window, null before Create.
    QWidget* window() const;
    QWidget* GetDlgItem(std::uint32_t id) const;
    /// 0 for id 0 or a missing item; else 1.
    int EnableDlgItem(std::uint32_t id, bool enable);
    int ShowDlgItem(std::uint32_t id, bool show);
    /// Text of an edit, label or button; empty for a missing item.
    QString GetDlgItemText(std::uint32_t id) const;
    void SetDlgItemText(std::uint32_t id, const QString& text);
    /// Check state of a check box or radio button: 0, 1, or 2 for a partial one.
    int IsDlgButtonChecked(std::uint32_t id) const;
    void CheckDlgButton(std::uint32_t id, int check);

    CKavrelPropertySheet* GetSheet() const { return m_pSheet; }
    void SetSheet(CKavrelPropertySheet* sheet) { m_pSheet = sheet; }
    quenlo2::CSetupCollection* GetSetupCollection() const { return m_pSetupCollection; }
    void SetSetupCollection(quenlo2::CSetupCollection* setups) { m_pSetupCollection = setups; }
    bool GetChildrenEnabled() const { return m_bChildrenEnabled; }
    /// Enables or disables every descendant window, and remembers it for every activation.
    void ApplyToChildren(bool enable);

    /// Posts the wizard buttons to enable (PSWIZB_*) to the owning sheet; requests keep their
    /// order.
    void NotifySheet(std::uint32_t flags);
    /// The owning sheet's step caption, brought up to date.
    void UpdateSheetCaption();
    /// −1 for none or while a child of that kind runs; else the child's result. Cancelling the
    /// page closes the running child first.
    int RunChildSheet(CKavrelPropertySheet* sheet);
    int RunChildDialog(CKavrelDialog* dialog);
    /// Runs a file dialog as the page's child: cancelling the page closes it too. −1 while
    /// another file dialog of the page runs; else the dialog's result.
    int RunChildFileDialog(QFileDialog& dialog);
    CKavrelPropertySheet* GetRunningChildSheet() const { return m_pRunningSheet; }
    CKavrelDialog* GetRunningChildDialog() const { return m_pRunningDialog; }

    /// Whether the page holds changes that OK still has to apply.
    void SetModified(bool changed = true) { m_bModified = changed; }
    bool IsModified() const { return m_bModified; }
    /// Controls to members (`save`) or back; false when a value was refused (the page showed
    /// why, and the focus is on the control).
    bool UpdateData(bool save = true);

    // The partnership's application page overrides these.
    /// Prepares the partnership's records for the page's application; E_FAIL here.
    virtual std::int32_t PrepareSetup(int version, int flags);
    /// Adds the application's field-mapping rules to the partnership; E_FAIL here.
    virtual std::int32_t AddPropertyRules(int version);
    /// The data types (bit n for type n) that the page's application synchronises; 0 here.
    virtual std::int32_t GetDataTypeMask();

    // The sheet calls these.
    /// Runs once each time the window is made.
    virtual bool OnInitDialog();
    /// The page is shown; false has the wizard skip it.
    virtual bool OnSetActive();
    /// The page is about to be left; false keeps it. Takes the controls' values here.
    virtual bool OnKillActive();
    /// kWizardDefault for the next page, kWizardStay to stay, or the id of the page to go to.
    virtual int OnWizardNext();
    virtual int OnWizardBack();
    /// False keeps the wizard running.
    virtual bool OnWizardFinish();
    /// OK of a settings sheet, for every page that has a window; false keeps the sheet open on
    /// this page.
    virtual bool OnApply();
    virtual void OnOK();
    /// False keeps the sheet running.
    virtual bool OnQueryCancel();
    /// Closes the running child dialog and sheet.
    virtual void OnCancel();

protected:
    /// Registers the page's skinned controls with the converter.
    virtual void RegisterControls() = 0;
    /// Moves values between the controls and the members; false refuses a value.
    virtual bool DoDataExchange(bool save);
    /// A button's command (code 0) or another control's notification; true when handled.
    virtual bool OnCommand(std::uint32_t id, std::uint16_t code);
    /// Messages sent or posted to the page's window; true when handled.
    virtual bool OnMessage(platform::MessageEvent* message);

    // Exchanges for DoDataExchange.
    /// A check box and an int (0, 1, 2).
    void ExchangeCheck(bool save, std::uint32_t id, int& value);
    /// A group of radio buttons, in their order, and the index of the checked one; −1 when none
    /// is checked. An index outside the group leaves the buttons as they are.
    void ExchangeRadio(bool save, std::initializer_list<std::uint32_t> group, int& value);

    bool eventFilter(QObject* watched, QEvent* event) override;

    std::uint32_t m_nPageId;
    std::uint32_t m_nCaptionId = 0;
    /// The page's client area when it was initialised.
    QRect m_rcClient;
    bool m_bChildrenEnabled = true;
    bool m_bModified = false;
    quenlo2::CSetupCollection* m_pSetupCollection = nullptr;
    /// Cleared when the sheet goes first.
    QPointer<CKavrelPropertySheet> m_pSheet;
    QPointer<CKavrelPropertySheet> m_pRunningSheet;
    QPointer<CKavrelDialog> m_pRunningDialog;
    QPointer<QFileDialog> m_pRunningFileDialog;

private:
    void paintBackground();

    std::unique_ptr<QDialog> m_window;
};

/// Gives the page its sheet and adds it.
KAVREL_EXPORT void AddPageToSheet(CKavrelPropertySheet& sheet, CKavrelPropertyPage* page);
/// Removes the page when the sheet holds it.
KAVREL_EXPORT void RemovePageIfPresent(CKavrelPropertySheet& sheet, CKavrelPropertyPage* page);

} // namespace syncdialogs
