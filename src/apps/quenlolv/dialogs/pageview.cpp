#include "quenlolv/dialogs/pageview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quenlolv {

namespace {

/// The pixel by which the layout of nested tables of full width may round past the width it
/// was given: the summary's table of four columns otherwise shows a scroll bar to reach it.
constexpr int kTableRounding = 1;

} // namespace

CPageView::CPageView(QStringList allowedFolders, QWidget* parent)
    : QTextBrowser(parent)
    , m_allowedFolders(std::move(allowedFolders))
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    for (QString& folder : m_allowedFolders)
        folder = QFileInfo(folder).canonicalFilePath();
}

bool CPageView::isAllowed(const QString& path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    return std::any_of(m_allowedFolders.begin(), m_allowedFolders.end(),
                       [&](const QString& folder) {
                           return !folder.isEmpty() && canonical.startsWith(folder + u'/');
                       });
}

void CPageView::ShowPage(const QString& path)
{
    m_page = path;
    if (path.isEmpty() || !isAllowed(path)) {
        clear();
        return;
    }
    setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
}

void CPageView::resizeEvent(QResizeEvent* event)
{
    // The pages are laid out to the pane's width, less the rounding of their tables; a page
    // wider than that, as with a table of a fixed width, still scrolls.
    QTextBrowser::resizeEvent(event);
    setLineWrapColumnOrWidth(std::max(0, viewport()->width() - kTableRounding));
}

QVariant CPageView::loadResource(int type, const QUrl& name)
{
    QUrl url = name;
    if (url.isRelative() && !m_page.isEmpty())
        url = QUrl::fromLocalFile(m_page).resolved(name);
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    if (!isAllowed(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (type == QTextDocument::HtmlResource && bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    return bytes;
}

} // namespace quenlolv
