/*
 * Gives the control tests a flat coloured background, a parent that records commands, and probes
 * that read colours from a grabbed picture. Widgets are painted through their whole window and
 * then cut out, so what a child takes from its parent is in the picture. Pixels are compared
 * without their top byte.
 */
#include "controlfixture.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/zeltlib.h"

#include "support/wait.h"

namespace ostreltest {

struct Colours
{
    QRgb left;
    QRgb right;
    int split;
};

struct SolidBackground::Skin : ostrel::CZeltBaseSkinImpl<Skin, Colours>
{
    // There are no resources to load, so nothing can be missing.
    void Validate() override { m_validity = kValid; }
    void Draw(ostrel::CZeltWindow*, ostrel::CZeltGraphics* graphics, int width, int height) override
    {
        QPainter& painter = graphics->painter();
        // A split of 0 makes this rectangle empty, and the right colour fills the whole width; the
        // one-colour constructor relies on that.
        painter.fillRect(0, 0, m_SkinDef.split, height, QColor::fromRgb(m_SkinDef.left));
        painter.fillRect(m_SkinDef.split, 0, width - m_SkinDef.split, height,
                         QColor::fromRgb(m_SkinDef.right));
    }
};

struct SolidBackground::Window : ostrel::CZeltWindowImpl<Skin>
{
};

SolidBackground::SolidBackground(QWidget* widget, QRgb colour)
    : SolidBackground(widget, colour, colour, 0)
{}

SolidBackground::SolidBackground(QWidget* widget, QRgb left, QRgb right, int split)
    : m_skin(std::make_unique<Skin>())
    , m_window(std::make_unique<Window>())
{
    // The colours are set before the window gets the skin, so that it never paints without them.
    m_skin->SetSkinDef({left, right, split});
    m_window->SubclassWindow(widget);
    m_window->SetSkin(m_skin.get());
}

// Defined here because Skin and Window are incomplete in the header. Members go in reverse order,
// so the window is destroyed before the skin it points to.
SolidBackground::~SolidBackground() = default;

bool CommandSink::event(QEvent* event)
{
    if (event->type() == platform::MessageEvent::eventType()) {
        auto* message = static_cast<platform::MessageEvent*>(event);
        if (message->message() == ostrel::WM_COMMAND)
            commands.push_back(message->wParam());
        // Other platform messages are swallowed too, without being recorded.
        return true;
    }
    return QWidget::event(event);
}

QImage pictureOf(QWidget* widget)
{
    // The whole window paints, parents first, as on the screen.
    QWidget* window = widget->window();
    const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return whole.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

QRgb shown(QRgb colour)
{
    // A full channel shows as 255 × 255 / 256 = 254, 0x80 as 127, and 0 stays 0.
    auto channel = [](int value) { return value * 255 / 256; };
    return qRgb(channel(qRed(colour)), channel(qGreen(colour)), channel(qBlue(colour))) & 0xFFFFFF;
}

QRgb pixelOf(QWidget* widget, QPoint point)
{
    return pictureOf(widget).pixel(point) & 0xFFFFFF;
}

QRect partNotOf(const QImage& picture, QRgb colour)
{
    QRect found;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF))
                found |= QRect(x, y, 1, 1);
    return found;
}

void ControlTest::SetUp()
{
    SkinTest::SetUp();
    parent.resize(400, 300);
    useTheme(QStringLiteral("TestControls"));
}

void ControlTest::TearDown()
{
    // Events still queued are delivered while the theme and the parent exist.
    support::processPendingEvents();
    SkinTest::TearDown();
}

void ControlTest::useTheme(const QString& theme)
{
    ASSERT_TRUE(chooseTheme(theme));
    ostrel::CZeltLib::m_hInstRes = ostrel::CResHandler::instance().GetThemeInstance();
    ASSERT_TRUE(ostrel::CZeltLib::m_hInstRes);
}

} // namespace ostreltest
