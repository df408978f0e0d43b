#pragma once

#include <QStringList>
#include <QTextBrowser>

namespace quenlolv {

/// The page pane: shows one local page and what it refers to inside the allowed folders. It
/// runs no script, follows no link and shows no context menu.
class CPageView : public QTextBrowser
{
public:
    CPageView(QStringList allowedFolders, QWidget* parent);

    /// The page file, or an empty pane for an empty path.
    void ShowPage(const QString& path);
    QString shownPage() const { return m_page; }
    /// Whether a local file lies inside one of the allowed folders.
    bool isAllowed(const QString& path) const;

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList m_allowedFolders;
    QString m_page;
};

} // namespace quenlolv
