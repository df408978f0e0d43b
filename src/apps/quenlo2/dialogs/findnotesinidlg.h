#pragma once

#include "syncdialogs/base/kavreldialog.h"

#include "platform/registry.h"

#include <QPointer>
#include <QString>

#include <optional>

class QFileDialog;

namespace notes {
class CNotesHelper;
}

namespace syncdialogs {
class CKavrelPropertyPage;
}

namespace quenlo2 {

/// Asks for the notes.ini that the Notes runtime did not find, and puts the chosen path into
/// the registry value from which the runtime's start reads it.
class CFindNotesIniDlg : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplateId = 20516;
    static constexpr std::uint32_t kPathEdit = 20709;
    static constexpr std::uint32_t kBrowseButton = 20652;
    /// The longest path that the dialog writes.
    static constexpr int kLongestPath = 1023;

    explicit CFindNotesIniDlg(QWidget* parent);

    void SetRegistryLocation(const platform::Registry& root, const QString& keyPath,
                             const QString& valueName);
    void SetIniPath(const QString& path) { m_strIniPath = path; }

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
    void OnOK() override;

private:
    void OnBrowse();

    QString m_strValueName;
    QString m_strKeyPath;
    std::optional<platform::Registry> m_root;
    QString m_strIniPath;
    // The file browser while it runs: it closes with the dialog.
    QPointer<QFileDialog> m_pBrowser;
};

/// Has the helper ask for a missing notes.ini with this dialog, run as the page's child so that
/// cancelling the page closes it, writing to the registry value of its start.
void AskForMissingNotesIni(notes::CNotesHelper& helper, syncdialogs::CKavrelPropertyPage& page,
                           const platform::Registry& root, const QString& keyPath,
                           const QString& valueName);

} // namespace quenlo2
