#include "installer/main/installerwnd.h"
#include "installer/main/progresssink.h"
#include "installer/main/wizardpage.h"

#include "installer/config/installerconfig.h"

#include <QPointer>
#include <QTimer>

namespace installer {
namespace {

IPageFactory* pageFactory = nullptr;

/// The progress of a run that nobody watches.
class SilentProgress : public IProgressSink
{
public:
    void SetRange(std::uint64_t) override {}
    void SetPosition(std::uint64_t, bool) override {}
    void Finish() override {}
    void PackageStarted(int, int, const QString&) override {}
    void ShowPackageList(int, int) override {}
    void Reset() override {}
};

class SilentPage : public IWizardPage
{
public:
    explicit SilentPage(PageKind kind)
        : m_kind(kind)
    {}

    PageKind Kind() const override { return m_kind; }
    void CreatePage(CInstallerWnd* owner, int) override { m_owner = owner; }
    void HidePage() override {}
    QRect PageGeometry() const override { return {}; }
    void ApplyReadingDirection(bool) override {}
    IProgressSink* ProgressSink() override
    {
        return m_kind == PageKind::Progress ? &m_progress : nullptr;
    }

    /// The silent action runs after the call that showed the page, as a posted command does.
    void ShowPage(QPoint) override
    {
        QTimer::singleShot(0, m_owner, [owner = m_owner, kind = m_kind] { act(owner, kind); });
    }

private:
    static void act(QPointer<CInstallerWnd> owner, PageKind kind)
    {
        if (!owner)
            return;
        switch (kind) {
        case PageKind::Interruption:
            owner->CloseInstaller();
            break;
        case PageKind::Welcome:
        case PageKind::Licence:
        case PageKind::Complete:
            owner->NextPage();
            break;
        case PageKind::Start:
            // A folder that cannot be used ends the run as failed, instead of waiting for ever.
            if (owner->GetTargetFolder().isEmpty())
                owner->FailRun();
            else
                owner->NextPage();
            break;
        case PageKind::Selection:
            owner->StartSelectedPackages();
            break;
        case PageKind::Maintenance:
            owner->NextPage(); // the progress page watches the action
            owner->StartAction(owner->GetConfig()->IsXRequested() ? kActionUninstall
                                                                  : kActionRepair);
            break;
        case PageKind::Progress:
            break; // the flow moves on when the action has finished
        }
    }

    PageKind m_kind;
    QPointer<CInstallerWnd> m_owner;
    SilentProgress m_progress;
};

} // namespace

void SetPageFactory(IPageFactory* factory)
{
    pageFactory = factory;
}

IPageFactory* GetPageFactory()
{
    return pageFactory;
}

std::unique_ptr<IWizardPage> CreateSilentPage(PageKind kind)
{
    return std::make_unique<SilentPage>(kind);
}

} // namespace installer
