#pragma once

#include "ostrel/controls/barstaticctrl.h"
#include "ostrel/controls/staticctrl.h"
#include "ostrel/controls/staticskins.h"
#include "ostrel/filedialog/openfilename.h"
#include "ostrel/filedialog/zeltfiledlgskin.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

namespace ostrel {

class CFileDialogWindow;

/// Runs an open or save dialog inside a skinned frame: a flat background and four bands behind
/// the dialog's controls (a top band, a navigation band with its inner bar, a left band), the
/// controls beside and below them, the look-in row centred in the navigation band, and the
/// dialog centred over its owner. Only the newest frame may run.
class KAVREL_EXPORT CZeltFileDlg : public QObject
{
public:
    using SystemFunction = bool (*)(OPENFILENAMEW*);

    /// Where the standard controls start before the bands are measured.
    static constexpr QPoint kInitialPlaceholder{32, 32};
    /// The inner bar's identifier within the navigation band.
    static constexpr std::uint32_t kInnerBarId = 1000;

    CZeltFileDlg(SystemFunction function, const OPENFILENAMEW* record);
    ~CZeltFileDlg() override;

    /// Each with a frame of its own; the caller's record receives the result.
    static bool GetOpenFileNameW(OPENFILENAMEW* record);
    static bool GetSaveFileNameW(OPENFILENAMEW* record);
    static void SetDefaultSkin(CZeltFileDlgSkin* skin) { m_pDefaultSkin = skin; }

    /// 1 when a name was chosen, 2 when cancelled, -1 when this frame may not run, has no skin or
    /// the dialog could not be shown.
    int DoModal();
    /// Not owned.
    void SetSkin(CZeltFileDlgSkin* skin);
    void SetControlText(int id, const QString& text);
    void GetData(OPENFILENAMEW* record) const;

    /// Where the standard controls start once the bands are laid.
    QPoint placeholderOffset() const { return m_placeholderOffset; }
    QWidget* topBand() const { return m_top.GetHWND(); }
    QWidget* navigationBand() const { return m_navigation.GetHWND(); }
    QWidget* innerBar() const { return m_inner.GetHWND(); }
    QWidget* leftBand() const { return m_left.GetHWND(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::intptr_t OFNHookProc(QWidget* dialog, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);
    void OnInitDialog(CFileDialogWindow& dialog);
    void OnSize(QSize size);
    void OnNotify(int code);
    void createBands(const QRect& frame, int dialogWidth);
    void placeStandardControls(CFileDialogWindow& dialog);

    static CZeltFileDlg* m_pInstance;
    static CZeltFileDlgSkin* m_pDefaultSkin;

    SystemFunction m_function;
    OPENFILENAMEW m_record;
    CZeltFileDlgSkin* m_skin = nullptr;
    CZeltStaticGradientSkin m_backgroundSkin;
    CZeltStaticCtrl m_background;
    CZeltBarStaticCtrl m_top;
    CZeltBarStaticCtrl m_left;
    CZeltBarStaticCtrl m_navigation;
    CZeltBarStaticCtrl m_inner;
    QPointer<CFileDialogWindow> m_dialog;
    QPointer<QWidget> m_frame;
    QPoint m_placeholderOffset = kInitialPlaceholder;
};

} // namespace ostrel
