#pragma once

#include <QPoint>
#include <QRect>

#include <memory>

namespace installer {

class CInstallerWnd;
class IProgressSink;

/// The pages of the wizard, in the names the configuration's SILENT letters hide them by.
enum class PageKind {
    Interruption,
    Welcome,
    Licence,
    Start,
    Selection,
    Progress,
    Maintenance,
    Complete
};

/// What the main window needs of a page of the wizard. A hidden page stays in the sequence; when
/// it is shown, it runs its silent action instead of appearing.
class IWizardPage
{
public:
    virtual ~IWizardPage() = default;

    virtual PageKind Kind() const = 0;
    virtual void CreatePage(CInstallerWnd* owner, int mode) = 0;
    virtual void ShowPage(QPoint position) = 0;
    virtual void HidePage() = 0;
    virtual QRect PageGeometry() const = 0;
    virtual void ApplyReadingDirection(bool rightToLeft) = 0;
    /// Prepares a selection page for a new run of the wizard.
    virtual void Reset() {}
    /// The progress page's sink; null for the others.
    virtual IProgressSink* ProgressSink() { return nullptr; }

    void SetHidden() { m_hidden = true; }
    bool IsHidden() const { return m_hidden; }

private:
    bool m_hidden = false;
};

/// Makes the pages of the wizard. The wizard's user interface provides one; without it every
/// page is a silent one.
class IPageFactory
{
public:
    virtual ~IPageFactory() = default;
    virtual std::unique_ptr<IWizardPage> CreatePage(PageKind kind) = 0;
};

/// The factory of later main windows; null gives silent pages. Not owned.
void SetPageFactory(IPageFactory* factory);
IPageFactory* GetPageFactory();

/// A page that never appears: whether it is hidden or not, it runs its silent action when shown,
/// as the pages of a run with SILENT "1" do.
std::unique_ptr<IWizardPage> CreateSilentPage(PageKind kind);

} // namespace installer
