#include "ostrel/filedialog/quibfiledialog.h"

#include "ostrel/filedialog/filedialogstate.h"

namespace ostrel {

CQuibFileDialog::CQuibFileDialog(int openFileDialog, const QString& defaultExtension,
                                 const QString& fileName, std::uint32_t flags,
                                 const QString& filter, QWidget* parent)
    : m_openFileDialog(openFileDialog)
    , m_path(fileName)
{
    m_ofn.Flags = flags;
    m_ofn.lpstrDefExt = defaultExtension;
    m_ofn.lpstrFilter = filter;
    m_ofn.hwndOwner = parent;
    m_ofn.nMaxFile = kPathLength;
    fileDialogState().listener = this;
}

CQuibFileDialog::CQuibFileDialog(const CQuibFileDialog& other) = default;
CQuibFileDialog& CQuibFileDialog::operator=(const CQuibFileDialog& other) = default;

CQuibFileDialog::~CQuibFileDialog()
{
    fileDialogState().listener = nullptr;
}

int CQuibFileDialog::DoModal()
{
    const QString filter = m_ofn.lpstrFilter;
    if (filter.contains(u'|'))
        m_ofn.lpstrFilter = QString(filter).replace(u'|', QChar(0));
    m_ofn.lpstrFile = m_path;
    const bool chosen = LoadFileDialogResources() && RunFileDialog(m_ofn, m_openFileDialog == 0);
    m_ofn.lpstrFilter = filter;
    if (!chosen)
        return IDCANCEL;
    m_path = m_ofn.lpstrFile;
    m_title = m_path.isEmpty() ? QString() : titleOf(m_path);
    return IDOK;
}

QString CQuibFileDialog::titleOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString title = dot > slash ? path.mid(slash + 1, dot - slash - 1) : path.mid(slash + 1);
    return title.size() >= 1 && title.size() <= kTitleLength ? title : QString();
}

QString CQuibFileDialog::GetFileName() const
{
    return m_path.mid(m_path.lastIndexOf(u'/') + 1);
}

QString CQuibFileDialog::GetFileExt() const
{
    const qsizetype dot = m_path.lastIndexOf(u'.');
    return dot > m_path.lastIndexOf(u'/') ? m_path.mid(dot + 1) : QString();
}

bool CQuibFileDialog::GetReadOnlyPref() const
{
    return (m_ofn.Flags & OFN_READONLY) && !(m_ofn.Flags & OFN_HIDEREADONLY);
}

void CQuibFileDialog::EnablePhoneFolders(std::uint32_t setting)
{
    CFD_EnablePhoneFolders(setting);
}

} // namespace ostrel
