#pragma once

#include "installer/main/progresssink.h"
#include "installer/pages/installerpage.h"

#include <memory>

namespace installer {

class CProgressControl;
class CProgressbar;
class CTeaserControl;

/// The page of a running action: a busy animation while the flow prepares, then a row a package,
/// the teasers while installing, and Cancel. The flow reports through its progress sink.
class CProgressPage : public CInstallerPage, public IProgressSink
{
    Q_OBJECT

public:
    /// The busy animation stays at least this long.
    static constexpr int kShortestBusy = 2000;

    CProgressPage();
    ~CProgressPage() override;

    void CreatePage(CInstallerWnd* owner, int mode) override;
    void ShowPage(QPoint position) override;
    void HidePage() override;
    /// A hidden progress page waits: the flow moves on when the action has finished.
    void RunHiddenAction() override {}
    void ApplyReadingDirection() override;
    using CInstallerPage::ApplyReadingDirection;
    IProgressSink* ProgressSink() override { return this; }

    // The sink.
    void SetRange(std::uint64_t total) override;
    void SetPosition(std::uint64_t value, bool forward) override;
    void Finish() override;
    void PackageStarted(int index, int count, const QString& text) override;
    void ShowPackageList(int show, int option) override;
    void Reset() override;

    int CurrentPackage() const { return m_currentPackage; }
    void SetCurrentPackage(int index) { m_currentPackage = index; }
    bool IsConfirmationClosed() const { return m_confirmationClosed; }
    void SetConfirmationClosed() { m_confirmationClosed = true; }
    void RedrawSeparators();
    CProgressControl* List() const { return m_list.get(); }
    CProgressbar* BusyBar() const { return m_busyBar.get(); }
    CTeaserControl* Teaser() const { return m_teaser.get(); }
    QString Description() const { return m_description; }

protected:
    void CreateControls() override;
    void Paint(QPainter& painter) override;
    bool OnCommand(int id) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Texts
    {
        int heading;
        int body;
    };
    bool TextsOfMode(Texts& texts) const;
    void MakeList();

    std::unique_ptr<CTeaserControl> m_teaser;
    std::unique_ptr<CProgressbar> m_busyBar;
    std::unique_ptr<CProgressControl> m_list;
    QRect m_teaserRect;
    bool m_confirmationClosed = false;
    bool m_listShown = true;
    int m_currentPackage = -1;
    int m_pendingShow = 0;
    int m_reserved = 0;
    int m_listTimer = 0;
    QString m_description;
    CAccessibleObject* m_spoken = nullptr;
};

} // namespace installer
