#include "quenlo2/dialogs/findnotesinidlg.h"

#include "notes/noteshelper.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>

namespace quenlo2 {

namespace {

const QString kIniName = u"notes.ini"_qs;

} // namespace

CFindNotesIniDlg::CFindNotesIniDlg(QWidget* parent)
    : CKavrelDialog(kTemplateId, parent)
{}

void CFindNotesIniDlg::SetRegistryLocation(const platform::Registry& root, const QString& keyPath,
                                           const QString& valueName)
{
    m_root = root;
    m_strKeyPath = keyPath;
    m_strValueName = valueName;
}

void CFindNotesIniDlg::RegisterControls()
{
    AddStaticText(20731, 0);
    AddStaticText(20732, 0);
    AddStaticText(20733, 0, true);
    SkipControl(kPathEdit);
    AddButton(kOk, 35006);
    AddButton(kCancel, 34005);
    AddButton(kBrowseButton, 9012, 9013);
}

bool CFindNotesIniDlg::OnInitDialog()
{
    CKavrelDialog::OnInitDialog();
    // However the dialog ends, a file browser that it runs ends with it.
    QObject::connect(window(), &QDialog::finished, window(), [this] {
        if (m_pBrowser)
            m_pBrowser->reject();
    });
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kPathEdit)))
        edit->setText(m_strIniPath);
    return true;
}

bool CFindNotesIniDlg::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kBrowseButton) {
        OnBrowse();
        return true;
    }
    return CKavrelDialog::OnCommand(id, code);
}

void CFindNotesIniDlg::OnBrowse()
{
    const QString start = m_strIniPath.isEmpty() ? kIniName : m_strIniPath;
    QFileDialog browser(window(), QString(), start);
    browser.setFileMode(QFileDialog::ExistingFile);
    browser.setOption(QFileDialog::ReadOnly);
    m_pBrowser = &browser;
    const int answer = browser.exec();
    m_pBrowser = nullptr;
    if (answer != QDialog::Accepted || browser.selectedFiles().isEmpty())
        return;
    m_strIniPath = browser.selectedFiles().first();
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kPathEdit)))
        edit->setText(m_strIniPath);
}

void CFindNotesIniDlg::OnOK()
{
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kPathEdit)))
        m_strIniPath = edit->text();
    // A path longer than the value takes is not written, rather than cut into another path.
    if (m_root && m_strIniPath.size() <= kLongestPath && m_root->hasKey(m_strKeyPath))
        m_root->setString(m_strKeyPath, m_strValueName, m_strIniPath);
    CKavrelDialog::OnOK();
}

void AskForMissingNotesIni(notes::CNotesHelper& helper, syncdialogs::CKavrelPropertyPage& page,
                           const platform::Registry& root, const QString& keyPath,
                           const QString& valueName)
{
    helper.SetIniFinder([page = QPointer<syncdialogs::CKavrelPropertyPage>(&page), root, keyPath,
                         valueName](const QByteArray& failedPath) {
        if (!page)
            return false;
        CFindNotesIniDlg dialog(page->window());
        dialog.SetIniPath(QString::fromUtf8(failedPath));
        dialog.SetRegistryLocation(root, keyPath, valueName);
        return page->RunChildDialog(&dialog) == syncdialogs::IDOK;
    });
}

} // namespace quenlo2
