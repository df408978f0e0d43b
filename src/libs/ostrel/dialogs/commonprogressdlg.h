#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <memory>

class QDialog;
class QPainter;
class QWidget;

namespace ostrel {

/// A modal popup that keeps the user waiting while a piece of work runs on a thread of its own:
/// caption, two pictures, a looping animation and one line of text. It closes itself when the
/// work returns, and the user can neither close nor cancel it.
class KAVREL_EXPORT CCommonProgressDlg
{
public:
    using Work = std::intptr_t (*)(void* context);

    /// Either text may be empty.
    CCommonProgressDlg(const QString& caption, const QString& text);
    virtual ~CCommonProgressDlg();
    CCommonProgressDlg(const CCommonProgressDlg&) = delete;
    CCommonProgressDlg& operator=(const CCommonProgressDlg&) = delete;

    // Both may be called from the work's thread; the dialog shows them on its own.
    virtual void SetWindowCaption(const QString& caption);
    virtual void SetProgressText(const QString& text);

    /// Runs `work(context)` on a thread of its own while the dialog is modal, and answers its
    /// result cut to 32 bits, unsigned: -1 comes back as 4294967295. No work answers 0.
    /// -1 without a QApplication.
    virtual std::intptr_t DoModal(Work work, void* context, QWidget* parent);

    /// The dialog while DoModal runs.
    QDialog* Dialog() const;
    QString ProgressText() const;

protected:
    /// Shows the dialog without a modal loop and without work, centred over the parent; it stays
    /// until DestroyModeless. False, showing nothing, when it cannot be made or a dialog of this
    /// object is already up.
    bool CreateModeless(QWidget* parent);
    /// Ends a dialog that CreateModeless showed; nothing without one.
    void DestroyModeless();

private:
    struct Parts;
    struct WorkRun;
    class Filter;

    /// The work's thread: runs the work, keeps its result and signals that it has ended.
    static void ModalDialogThread(WorkRun& run);
    /// Waits until the work has ended, then posts WM_CPD_WORKDONE to the dialog, so that the
    /// dialog ends on its own thread; a work that ended before the dialog started is seen too.
    static void EventMonitorThread(QDialog* dialog, WorkRun& run);

    /// Builds the dialog from its template and attaches the frame, pictures and animation.
    bool createDialog(QWidget* parent);
    void destroyDialog();
    void OnInitDialog();
    /// Composes the animation over the dialog as it is painted, once it shows.
    void StartAnimation();
    void OnCustomPaint(QPainter& painter);
    void OnDestroy();

    std::unique_ptr<Parts> m_parts;
};

} // namespace ostrel
