// The frame under a real window manager, driven by real pointer events.

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/frame/commondialogframe.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/wait.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstring>

namespace {

using support::waitUntil;

QString run(const QString& program, const QString& arguments)
{
    return support::run(program, arguments.split(' ')).output;
}

QString moveTo(QPoint point)
{
    return QString("mousemove %1 %2").arg(point.x()).arg(point.y());
}

void drag(QPoint from, QPoint by)
{
    run("xdotool", moveTo(from) + " mousedown 1 " + moveTo(from + by) + " mouseup 1");
}

/// Returns when it has arrived: the window manager swallows a click while it passes another on.
void click(QPoint point)
{
    run("xdotool", moveTo(point) + " mousedown 1");
    EXPECT_TRUE(waitUntil([] { return QApplication::mouseButtons() == Qt::LeftButton; }));
    run("xdotool", "mouseup 1");
    EXPECT_TRUE(waitUntil([] { return QApplication::mouseButtons() == Qt::NoButton; }));
}

class FramedWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        frame.showSizeGrip();
        frame.frameWidget(&dialog);
        frame.showStandardButtons(Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
        dialog.setMinimumSize(250, 150);
        dialog.setGeometry(100, 100, 400, 300);
        dialog.show();
        ASSERT_TRUE(waitUntil([&] { return dialog.isActiveWindow(); }));
    }

    QPoint onCaption() const { return dialog.pos() + QPoint(150, 15); }

    QDialog dialog;
    CCommonDialogFrame frame;
};

TEST_F(FramedWindow, DraggingTheCaptionMovesIt)
{
    drag(onCaption(), {60, 40});
    EXPECT_TRUE(waitUntil([&] { return dialog.geometry() == QRect(160, 140, 400, 300); }));
}

TEST_F(FramedWindow, TheCornerResizesItDownToItsMinimum)
{
    drag(dialog.geometry().bottomRight() - QPoint(4, 4), {-300, -250});
    EXPECT_TRUE(waitUntil([&] { return dialog.geometry() == QRect(100, 100, 250, 150); }));
}

TEST_F(FramedWindow, ADoubleClickMaximisesIt)
{
    QApplication::setDoubleClickInterval(60'000);
    click(onCaption());
    run("xdotool", "click 1");
    EXPECT_TRUE(waitUntil([&] { return dialog.isMaximized() && dialog.width() > 400; }));
}

TEST_F(FramedWindow, AModalBoxStaysAboveItsParent)
{
    support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        const QString owner = run("xprop", QString("-id %1 WM_TRANSIENT_FOR").arg(box.winId()));
        EXPECT_TRUE(owner.contains(QString::number(dialog.winId(), 16))) << qPrintable(owner);
        box.reject();
    });
    CCommonMessageBox::information(&dialog, "Title", "Text");
}

/// Places itself when shown, as the file dialogs do, after its native window exists.
class SelfPlacingDialog : public QDialog
{
public:
    static constexpr QPoint kPlace{300, 200};

protected:
    void showEvent(QShowEvent* event) override
    {
        move(kPlace);
        QDialog::showEvent(event);
    }
};

/// Tells Qt that the window sits at the top left of the screen, as a window manager still framing
/// it can make Qt believe, once Qt has taken the window's place and before it asks for the window
/// to be mapped. The server hands the report on before the map request reaches the window manager,
/// so it always comes before the exposure; sent any later, it could come after it.
class PassingPlaceReporter : public QObject
{
public:
    explicit PassingPlaceReporter(QWidget& window)
        : m_window(window)
    {
        // Asking for the native window's id makes it, and with it the handle to watch.
        (void)window.winId();
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            report();
        return false;
    }

private:
    void report() const
    {
        xcb_configure_notify_event_t event{};
        event.response_type = XCB_CONFIGURE_NOTIFY;
        event.event = event.window = xcb_window_t(m_window.winId());
        event.width = uint16_t(m_window.width());
        event.height = uint16_t(m_window.height());
        std::array<char, 32> wire{};
        std::memcpy(wire.data(), &event, sizeof event);

        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_send_event(x11->connection(), false, event.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       wire.data());
        xcb_flush(x11->connection());
    }

    QWidget& m_window;
};

TEST(FramedWindowPlace, ADropDownListOpensUnderItsBoxThoughQtWasToldAPassingPlace)
{
    SelfPlacingDialog dialog;
    CCommonDialogFrame frame;
    frame.frameWidget(&dialog);
    auto* combo = new QComboBox;
    combo->addItems({"One", "Two", "Three"});
    (new QVBoxLayout(&dialog))->addWidget(combo);
    const PassingPlaceReporter reporter(dialog);

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(
        waitUntil([&] { return dialog.windowHandle()->position() == SelfPlacingDialog::kPlace; }));

    combo->showPopup();
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    const QRect box(SelfPlacingDialog::kPlace + combo->mapTo(&dialog, QPoint()), combo->size());
    EXPECT_EQ(popup->x(), box.x());
    EXPECT_GE(popup->y(), box.y());
    EXPECT_LE(popup->y(), box.bottom() + 1);
}

/// Waits, without handing on any event, until the window manager has put the window on screen.
bool isMappedWithoutQtKnowing(const QWidget& window)
{
    const QString id = QString::number(window.winId());
    const auto deadline = std::chrono::steady_clock::now() + support::kPatience;
    while (!run("xwininfo", "-id " + id).contains("IsViewable")) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QThread::msleep(10);
    }
    return true;
}

TEST(FramedWindowPlace, KeepsThePlaceItWasMovedToBeforeQtHandedOnItsExposure)
{
    QDialog dialog;
    CCommonDialogFrame frame;
    frame.frameWidget(&dialog);
    dialog.setGeometry(100, 100, 400, 300);

    // Qt takes in the move as the server reports it, but hands on the exposure that came before
    // it only afterwards.
    dialog.show();
    ASSERT_TRUE(isMappedWithoutQtKnowing(dialog));
    run("xdotool", QString("windowmove --sync %1 260 180").arg(dialog.winId()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    const QPoint moved(260, 180);
    EXPECT_TRUE(waitUntil([&] { return dialog.windowHandle()->position() == moved; }))
        << dialog.windowHandle()->position().x() << ',' << dialog.windowHandle()->position().y();
    const QString place = run("xdotool", QString("getwindowgeometry %1").arg(dialog.winId()));
    EXPECT_TRUE(place.contains("Position: 260,180")) << qPrintable(place);
}

} // namespace
