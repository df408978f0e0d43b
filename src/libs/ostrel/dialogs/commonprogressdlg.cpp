/*
 * Keeps a dialog with an animation and a line of text on screen while a caller's function runs on
 * another thread. DoModal makes the run record and the dialog, starts a worker and enters the
 * modal loop. The worker stores its result and releases a semaphore; a monitor thread waiting on
 * it posts a message, and the dialog's event filter ends the loop. The worker is joined before the
 * result is read and the dialog taken down. The modeless path shares the building and teardown but
 * has no run, so it starts neither thread.
 */
#include "ostrel/dialogs/commonprogressdlg.h"

#include "ostrel/controls/staticctrl.h"
#include "ostrel/controls/staticskins.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/centerwindow.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/skin/pnganimation.h"
#include "ostrel/skin/skinmessages.h"

#include "platform/messages/messageevent.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMutex>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <array>

namespace ostrel {

namespace {

constexpr std::uint32_t kTemplate = 702;
constexpr std::uint32_t kLeftPicture = 1016;
constexpr std::uint32_t kRightPicture = 1017;
constexpr std::uint32_t kAnimationArea = 1018;
constexpr std::uint32_t kLeftBitmap = 34028;
constexpr std::uint32_t kRightBitmap = 34029;
constexpr std::uint32_t kFirstFrame = 34030;
// The frames' resource ids run on from kFirstFrame, so 11 frames take 34030 to 34040.
constexpr int kFrameCount = 11;
constexpr int kFrameDelay = 150;
constexpr std::uint32_t kTextColour = 600;
constexpr int kCancelId = 2;
/// Posted to the dialog when the work has ended.
constexpr std::uint32_t WM_CPD_WORKDONE = 0x401;

} // namespace

/// One run of a work: what it runs, its result, and the signal that it has ended.
struct CCommonProgressDlg::WorkRun
{
    Work work = nullptr;
    void* context = nullptr;
    std::intptr_t result = 0;
    QSemaphore workDone;
};

struct CCommonProgressDlg::Parts
{
    CZeltWindowBackgroundSkin frameSkin;
    CZeltWindowBackgroundCtrl frame;
    std::array<CZeltStaticCtrl, 2> pictures;
    std::array<CZeltStaticBitmapSkin, 2> pictureSkins;
    CPNGAnimation animation;
    CQuibBitmapUtil frames;
    QFont font;
    // In the dialog's coordinates, taken from a placeholder control; it places both the animation
    // and the text line below it.
    QRect animationArea;
    std::unique_ptr<QDialog> dialog;
    // A field, because the animation is given the address of this pointer and a local would be
    // gone once StartAnimation returns.
    QWidget* destination = nullptr;
    std::unique_ptr<Filter> filter;
    bool animationStarted = false;
    /// The dialog is up without a modal loop.
    bool modeless = false;
    /// The run of DoModal; none for a modeless dialog.
    std::unique_ptr<WorkRun> run;
    // Exists only alongside a run; destroyDialog joins it before the dialog and the run it refers
    // to are destroyed.
    std::unique_ptr<QThread> monitor;

    // The setters and ProgressText hold it around caption and text. OnInitDialog reads the caption
    // without it, before DoModal has started the work's thread.
    mutable QMutex textLock;
    QString caption;
    QString text;
};

/// The dialog's window procedure: it draws the text and ignores every close request.
class CCommonProgressDlg::Filter : public QObject
{
public:
    explicit Filter(CCommonProgressDlg& dialog)
        : m_dialog(dialog)
    {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        case QEvent::Close:
            // Ignoring the event as well as filtering it tells Qt that the close was refused, so
            // the window stays.
            event->ignore();
            return true;
        case QEvent::Show:
            // Composing the frames grabs a picture of the dialog, so it is put off until the Show
            // event has been handled. With the dialog as context, the call is dropped if the
            // dialog is destroyed first.
            QTimer::singleShot(0, m_dialog.m_parts->dialog.get(),
                               [this] { m_dialog.StartAnimation(); });
            return false;
        default:
            break;
        }
        if (event->type() != platform::MessageEvent::eventType())
            return false;
        auto* message = static_cast<platform::MessageEvent*>(event);
        if (message->message() == WM_CPD_WORKDONE) {
            // This runs on the dialog's thread, so done can end exec directly. The 0 is not the
            // work's result, which DoModal takes from the run.
            m_dialog.m_parts->dialog->done(0);
            return true;
        }
        // A dialog from buildDialog ends itself on a command with id 2, so that command is stopped
        // here. The id is in the low 16 bits of wParam.
        if (message->message() == WM_COMMAND)
            return (message->wParam() & 0xFFFF) == kCancelId;
        if (message->message() == WM_SKIN_POSTPAINT) {
            // wParam carries the painter's address as an integer; with a zero nothing is drawn,
            // yet the message still counts as handled.
            if (auto* painter = reinterpret_cast<QPainter*>(message->wParam()))
                m_dialog.OnCustomPaint(*painter);
            return true;
        }
        return false;
    }

private:
    CCommonProgressDlg& m_dialog;
};

CCommonProgressDlg::CCommonProgressDlg(const QString& caption, const QString& text)
    : m_parts(std::make_unique<Parts>())
{
    m_parts->frameSkin.Load();
    m_parts->caption = caption;
    m_parts->text = text;
}

// A modeless dialog that is still up is taken down in full first. The skins are unloaded last,
// when no dialog is left to paint with them.
CCommonProgressDlg::~CCommonProgressDlg()
{
    DestroyModeless();
    OnDestroy();
    m_parts->dialog.reset();
    m_parts->frames.Clear();
    for (CZeltStaticBitmapSkin& skin : m_parts->pictureSkins)
        skin.Unload();
    m_parts->frameSkin.Unload();
}

QDialog* CCommonProgressDlg::Dialog() const
{
    return m_parts->dialog.get();
}

QString CCommonProgressDlg::ProgressText() const
{
    const QMutexLocker lock(&m_parts->textLock);
    return m_parts->text;
}

void CCommonProgressDlg::SetWindowCaption(const QString& caption)
{
    {
        const QMutexLocker lock(&m_parts->textLock);
        m_parts->caption = caption;
    }
    // invokeMethod runs the lambda at once on the dialog's thread and queues it from another, so
    // the lambda holds its own copy of the caption. The dialog pointer does not change under the
    // work, since DoModal starts the worker after createDialog and joins it before destroyDialog.
    if (QDialog* dialog = m_parts->dialog.get())
        QMetaObject::invokeMethod(dialog, [dialog, caption] { dialog->setWindowTitle(caption); });
}

void CCommonProgressDlg::SetProgressText(const QString& text)
{
    {
        const QMutexLocker lock(&m_parts->textLock);
        m_parts->text = text;
    }
    // This asks for a repaint and passes no text: OnCustomPaint reads the current one, so of
    // several quick changes perhaps just the last is seen.
    if (QDialog* dialog = m_parts->dialog.get())
        QMetaObject::invokeMethod(dialog, [dialog] { dialog->update(); });
}

// Fails before a dialog is built when there is no QApplication, when this object already has a
// dialog, or when the template is not found.
bool CCommonProgressDlg::createDialog(QWidget* parent)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || m_parts->dialog)
        return false;
    const platform::DialogTemplate* layout = CRTLHelper::FlipDialog(
        CResHandler::instance().GetLanguageInstance(), kTemplate, CZeltLib::IsLayoutRTL());
    if (!layout)
        return false;
    m_parts->dialog = buildDialog(*layout, parent);
    m_parts->filter = std::make_unique<Filter>(*this);
    m_parts->dialog->installEventFilter(m_parts->filter.get());
    OnInitDialog();
    return true;
}

// Stops what uses the dialog before deleting it: the animation, the monitor, the filter and the
// skinned controls, then the widgets. The pointer is used unchecked, so the caller must have a
// dialog.
void CCommonProgressDlg::destroyDialog()
{
    OnDestroy();
    if (m_parts->monitor) {
        m_parts->monitor->wait();
        m_parts->monitor.reset();
    }
    m_parts->dialog->removeEventFilter(m_parts->filter.get());
    m_parts->frame.UnsubclassWindow(true);
    for (CZeltStaticCtrl& picture : m_parts->pictures)
        picture.UnsubclassWindow(true);
    m_parts->dialog.reset();
}

std::intptr_t CCommonProgressDlg::DoModal(Work work, void* context, QWidget* parent)
{
    // The run must exist before createDialog, because OnInitDialog starts the monitor only when it
    // finds one.
    m_parts->run = std::make_unique<WorkRun>();
    WorkRun& run = *m_parts->run;
    run.work = work;
    run.context = context;
    if (!createDialog(parent)) {
        m_parts->run.reset();
        return -1;
    }
    const std::unique_ptr<QThread> worker(QThread::create([&run] { ModalDialogThread(run); }));
    worker->start();
    m_parts->dialog->exec();
    // The result is read only after this join. If the modal loop ended some other way, the join
    // also holds the caller until the work returns, as the worker still uses the run.
    worker->wait();
    const std::intptr_t result = run.result;
    destroyDialog();
    m_parts->run.reset();
    // The inner cast drops the upper half and the outer one widens without a sign, so on a 64-bit
    // build 0x100000005 comes back as 5.
    return std::intptr_t(std::uint32_t(result));
}

void CCommonProgressDlg::ModalDialogThread(WorkRun& run)
{
    // The semaphore is released even when there is no work, otherwise the dialog would never
    // close.
    run.result = run.work ? run.work(run.context) : 0;
    run.workDone.release();
}

void CCommonProgressDlg::EventMonitorThread(QDialog* dialog, WorkRun& run)
{
    run.workDone.acquire();
    // The event queue takes ownership of the event and keeps it until the dialog's thread runs its
    // loop, so it is not lost if exec has not begun yet.
    QCoreApplication::postEvent(
        dialog, new platform::MessageEvent(platform::WindowHandle(), WM_CPD_WORKDONE, 0, 0));
}

bool CCommonProgressDlg::CreateModeless(QWidget* parent)
{
    if (!createDialog(parent))
        return false;
    m_parts->modeless = true;
    QDialog* dialog = m_parts->dialog.get();
    dialog->show();
    dialog->raise();
    return true;
}

void CCommonProgressDlg::DestroyModeless()
{
    // The flag is cleared as it is tested, so a second call does nothing, and a dialog run by
    // DoModal, which never sets the flag, is left alone.
    if (m_parts->dialog && std::exchange(m_parts->modeless, false))
        destroyDialog();
}

void CCommonProgressDlg::OnInitDialog()
{
    QDialog* dialog = m_parts->dialog.get();
    dialog->setWindowTitle(m_parts->caption);
    m_parts->frame.SetSkin(&m_parts->frameSkin);
    m_parts->frame.SubclassWindow(dialog, dialog, nullptr,
                                  CZeltWindowBackgroundCtrl::CAPTION_ISDIALOG);
    loadPrivateFontsOnce();
    m_parts->font = suiteFont(15, 500);

    const ModuleHandle previous = CZeltLib::m_hInstRes;
    // The picture skins are given a bitmap id but no module, so the shared resource module is
    // switched to the theme while they load. It has to be put back below; an early return in
    // between would leave the whole library on the theme module.
    CZeltLib::m_hInstRes = CResHandler::instance().GetThemeInstance();
    const std::array<std::pair<std::uint32_t, std::uint32_t>, 2> pictures{
        {{kLeftPicture, kLeftBitmap}, {kRightPicture, kRightBitmap}}};
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        CZeltStaticBitmapSkinDef definition;
        definition.m_nBitmapId = pictures[index].second;
        definition.m_nStretch = 0;
        definition.m_nNoMirror = 0;
        m_parts->pictureSkins[index].SetSkinDef(definition);
        m_parts->pictureSkins[index].Load();
        if (QWidget* control = dialogItem(dialog, pictures[index].first)) {
            m_parts->pictures[index].SubclassWindow(control);
            m_parts->pictures[index].SetSkin(&m_parts->pictureSkins[index]);
        }
    }
    if (QWidget* area = dialogItem(dialog, kAnimationArea)) {
        m_parts->animationArea = area->geometry();
        area->hide();
    }
    for (int frame = 0; frame < kFrameCount; ++frame)
        m_parts->frames.QuibLoadBitmap(CZeltLib::m_hInstRes, kFirstFrame + std::uint32_t(frame),
                                       kImage, frame);
    CZeltLib::m_hInstRes = previous;
    CenterWindow(dialog, dialog->parentWidget());
    if (WorkRun* run = m_parts->run.get()) {
        m_parts->monitor.reset(
            QThread::create([dialog, run] { EventMonitorThread(dialog, *run); }));
        m_parts->monitor->start();
    }
}

void CCommonProgressDlg::StartAnimation()
{
    QDialog* dialog = m_parts->dialog.get();
    // Show can arrive again after the dialog was hidden; the flag keeps the frames from being
    // composed a second time.
    if (!dialog || m_parts->animationStarted)
        return;
    m_parts->animationStarted = true;
    CPNGAnimation& animation = m_parts->animation;
    animation.SetAnimationMembers(kFrameCount, kFrameDelay, 0);
    m_parts->destination = dialog;
    animation.SetDestinationWindow(&m_parts->destination);
    animation.SetAnimationCoordinates(m_parts->animationArea.topLeft());

    // Each frame over the dialog's own picture under it, mirrored for a right-to-left layout.
    const QImage painted = dialog->grab().toImage();
    CQuibBitmapUtil& frames = m_parts->frames;
    for (int frame = 0; frame < kFrameCount; ++frame) {
        const QSize size = frames.GetBitmapHandle(kImage, frame).size();
        // A frame whose picture is empty is passed over, and the animation gets no picture for
        // that slot.
        if (size.isEmpty())
            continue;
        frames.GetBackgroundStatic(painted, m_parts->animationArea.x(), m_parts->animationArea.y(),
                                   size.width(), size.height(), 0, frame);
        frames.AlphaBlendBitmaps(0, 0, frame);
        if (CZeltLib::IsLayoutRTL())
            frames.MirrorSection(kResult, frame, 0, 0, size.width(), size.height(), 1, 0);
        const QImage composed = frames.GetBitmapHandle(kResult, frame);
        // If composing gave no picture, the raw frame is used without the background under it.
        animation.SetBitmapHandles(frame, composed.isNull() ? frames.GetBitmapHandle(kImage, frame)
                                                            : composed);
    }
    animation.SetStartupFrame(0);
    animation.StartAnimation();
}

void CCommonProgressDlg::OnCustomPaint(QPainter& painter)
{
    const QString text = ProgressText();
    if (text.isEmpty())
        return;
    // The painter belongs to whoever sent the paint message, so its font and pen are restored
    // afterwards.
    painter.save();
    painter.setFont(m_parts->font);
    painter.setPen(colorFromColorRef(HarvaneLoadColor(nullptr, kTextColour)));
    const QFontMetrics metrics(m_parts->font);
    // QRect::bottom is the last row inside the area, hence the 1: an area at y 40 and 30 high has
    // its bottom at 69, and the text starts at 70.
    const QRect measured(m_parts->animationArea.left(), m_parts->animationArea.bottom() + 1,
                         metrics.horizontalAdvance(text), metrics.height());
    // The rectangle is as wide as the text, so that it stands where it starts on either side.
    painter.drawText(measured, Qt::TextSingleLine | Qt::AlignVCenter, text);
    painter.restore();
}

void CCommonProgressDlg::OnDestroy()
{
    // Reached from destroyDialog and again from the destructor, so it checks whether the animation
    // is running.
    if (m_parts->animation.GetAnimationState())
        m_parts->animation.StopAnimation();
}

} // namespace ostrel
