#pragma once

#include "syncdialogs/base/dynamichotkeys.h"
#include "syncdialogs/base/kavrelcontrolconverter.h"
#include "syncdialogs/layout/controlmemoriser.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

namespace platform {
class MessageEvent;
struct MenuItem;
} // namespace platform

namespace syncdialogs {

/// Dialog results that answer like a message box.
enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7
};

/// The skinned dialog base of the sync programs. The window is made from the language library's
/// template of the dialog's id, which is also the string id of its title and the base of its
/// help topic; each dialog names in RegisterControls the controls it wants skinned.
class KAVREL_EXPORT CKavrelDialog : public QObject,
                                    public CControlMemoriser,
                                    public CKavrelControlConverter,
                                    public CDynamicHotKeys
{
public:
    using Flag = ostrel::CZeltWindowBackgroundCtrl::Flag;
    /// Close button, application icon, dialog frame.
    static constexpr std::uint32_t kDefaultCaptionFlags = 0x51;
    /// Help topics are the template or help id less this.
    static constexpr std::uint32_t kHelpIdBase = 19500;
    static constexpr std::uint32_t kCaptionIconId = 17310;

    CKavrelDialog(std::uint32_t templateId, QWidget* parent);
    ~CKavrelDialog() override;

    /// Makes, initialises and runs the dialog; its result, or −1 without a template.
    int DoModal();
    /// Makes and initialises the dialog without running it; false without a template.
    bool Create();
    /// The dialog's window once made.
    QDialog* window() const { return m_dialog.get(); }
    QWidget* GetDlgItem(std::uint32_t id) const;
    void EndDialog(int result);

    /// 0 leaves the help id as it is.
    void SetHelpId(std::uint32_t id);
    std::uint32_t helpTopic() const;
    /// Takes effect at the next initialisation.
    void AddCaptionFlags(std::uint32_t flags) { m_nCaptionFlags |= flags; }
    /// Whether the skinned frame shows a menu bar: taken at the next initialisation, when a menu
    /// set on the dialog's window (ostrel::SetMenu) becomes the bar.
    CKavrelDialog& SetMenuBarVisible(bool visible)
    {
        m_bMenuBarVisible = visible;
        return *this;
    }
    /// The menu that the frame's menu bar shows; null before the initialisation or without a bar.
    const platform::Menu* GetFrameMenu() const { return m_frameCtrl.GetMenuHandle(); }
    std::uint32_t captionFlags() const { return m_nCaptionFlags; }
    /// −1 for no dialog or while another child runs; else the child's result.
    int RunChildDialog(CKavrelDialog* dialog);
    CKavrelDialog* GetRunningChildDialog() const { return m_pChildDialog; }
    /// 0 for id 0 or a missing item; else 1.
    int EnableDlgItem(std::uint32_t id, bool enable);
    int ShowDlgItem(std::uint32_t id, bool show);

    std::uint32_t templateId() const { return m_nTemplateId; }

protected:
    virtual void RegisterControls() = 0;
    /// The base's initialisation; a dialog calls it first from its own.
    virtual bool OnInitDialog();
    /// Commands of the dialog's controls; true when handled.
    virtual bool OnCommand(std::uint32_t id, std::uint16_t code);
    virtual void OnOK();
    virtual void OnCancel();
    /// Closes a running child dialog first.
    virtual void OnClose();
    virtual bool OnHelp();
    /// Messages sent or posted to the dialog; true when handled.
    virtual bool OnMessage(platform::MessageEvent* message);
    /// Size types: 0 restored, 1 minimised, 2 maximised.
    virtual void OnSize(int type);
    virtual void OnTimer(int id);
    virtual void OnSettingChange(std::uint32_t flag, const QString& section);
    /// Alt and a character; true when consumed.
    virtual bool PreTranslateKey(QKeyEvent* key);
    /// Greys the system menu's commands that the window's state and caption buttons do not
    /// allow, and enables the others; the default item is Restore when it is offered, else
    /// Close. Items of other commands stay as they are.
    virtual void OnInitMenuPopup(platform::MenuItem* menu);
    /// Closes the child dialog that RunChildDialog is running, if any, as its close box would;
    /// its RunChildDialog then returns.
    void closeChild();

    bool eventFilter(QObject* watched, QEvent* event) override;

    std::uint32_t m_nTemplateId;
    QPointer<CKavrelDialog> m_pChildDialog;
    std::uint32_t m_nCaptionFlags = kDefaultCaptionFlags;
    std::uint32_t m_nHelpId = 0;
    bool m_bMenuBarVisible = false;
    QRect m_rcInitialClient;
    /// The template's window style, read once.
    std::uint32_t m_nStyle = 0;

private:
    /// Posts the OK command when the dialog shows an enabled OK button; false otherwise.
    bool pressOkButton();
    bool build();

    QPointer<QWidget> m_parent;
    std::unique_ptr<QDialog> m_dialog;
};

} // namespace syncdialogs
