#pragma once

#include "ostrel/filedialog/openfilename.h"

#include "platform/export.h"

#include <QStringList>

namespace ostrel {

class CFileDialogWindow;

/// The dialog's behaviour while it is on screen: its texts from the language module, the OK
/// button's state and caption, the checks that the dialog took over (overwrite, existence) and
/// its own, and every notification passed to the listener and then to the caller's hook.
class KAVREL_EXPORT CFileDialogHook
{
public:
    CFileDialogHook(CFileDialogWindow& window, OPENFILENAMEW& record);

    void initDialog();
    void destroy();
    /// A notification: the dialog's own handling, the listener, the caller's hook. Nonzero keeps
    /// the dialog open where that is what a notification can ask (CDN_FILEOK).
    std::intptr_t notify(int code);
    /// Whether the listener lets the item show; the caller's hook is not asked.
    bool includeItem(const QString& folder, const QString& name);

    /// The name field changed.
    void nameChanged();
    /// Whether a folder is selected; enables OK when something is typed or selected.
    bool UpdateOkButton();
    /// The OK button was pressed: false when the dialog's checks swallow it.
    bool okCommand();
    /// A toolbar command, before the window does it; true when the phone's view did it instead.
    bool toolbarCommand(int command);
    /// The tool tip of a toolbar command; empty for one that has none.
    static QString toolTip(int command);
    /// What the OK button of a save dialog shows when the window would set `text`.
    QString okCaption(const QString& text) const;

    /// The names of a typed spec: each name in double quotes is one, else the whole text.
    static QStringList splitSpec(const QString& spec);
    /// The pattern of the filter's entry `index`, counted from 1; empty when there is none.
    static QString filterPattern(const QString& filter, std::uint32_t index);

private:
    std::intptr_t callerHook(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    void ownHandling(int code);
    std::intptr_t listenerAnswer(int code, OFNOTIFYW& notify);

    void SetFileDialogLabels();
    void extensionFollowsFilter();
    void filterToView();
    QString currentPattern() const;

    bool saveChecksPass();
    bool lengthCheckPasses();
    bool writableFolderCheckPasses();
    bool overwriteCheckPasses();
    bool readOnlyCheckPasses();
    bool existenceCheckPasses();
    bool PathExistsOrOnPhone(const QString& path);
    bool isPhonePlace(const QString& path) const;
    /// The wildcard and quote checks of a typed name; false after telling the user.
    bool typedNameIsUsable(const QString& folder);

    int ShowFileDialogMessage(QWidget* owner, const QString& text, bool yesNo = false) const;

    CFileDialogWindow& m_window;
    OPENFILENAMEW& m_record;
    QString m_okCaption;
};

} // namespace ostrel
