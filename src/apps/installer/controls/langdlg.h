#pragma once

#include "installer/controls/dialogframe.h"

#include <memory>

namespace installer {

class CInstallerComboBox;
class CInstallerConfig;

/// The dialog in which the user picks the installer's language from the configuration's list.
/// Show() returns 1 for OK, 2 for Cancel, Escape or Enter on the Close cross, 103 for a click on
/// the cross; the choice is read with GetSelection() either way.
class CLangDlg : public CDialogFrame
{
    Q_OBJECT

public:
    static constexpr int kComboId = 0xABBA;

    CLangDlg(CInstallerConfig* config, int currentLanguage, bool useDefaultGuiFont);
    ~CLangDlg() override;

    int Show(QWidget* owner, const QString& text, const QString& caption, int style);
    int GetSelection(QString& text, int& language) const;
    bool Command(int id, int notification = 0) override;
    CInstallerComboBox* ComboBox() const { return m_comboBox.get(); }

    static std::vector<DialogButton> ButtonsOf(int style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// Closing the window (Alt+F4) leaves with the result as it stands: Cancel.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateComboBox();

    CInstallerConfig* m_config;
    int m_currentLanguage;
    bool m_useDefaultGuiFont;
    std::unique_ptr<CInstallerComboBox> m_comboBox;
    QString m_selectedText;
    int m_selectedLanguage = 0;
};

} // namespace installer
