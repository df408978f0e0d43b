#pragma once

#include "ostrel/imaging/bitmaputil.h"

#include <QImage>
#include <QPointer>

#include <cstdint>
#include <memory>

class QWidget;

namespace ostrel {

/// A program's start-up picture: a borderless topmost window centred on the screen, blended over
/// what the screen shows there through the picture's transparency, shaped to its opaque part,
/// fading in and out. GUI thread only.
class KAVREL_EXPORT CZeltSplashScreen
{
public:
    /// A null module reads the picture from the program's own, CZeltLib::m_hInst.
    CZeltSplashScreen(ModuleHandle module, std::uint32_t bitmapId);
    virtual ~CZeltSplashScreen();
    CZeltSplashScreen(const CZeltSplashScreen&) = delete;
    CZeltSplashScreen& operator=(const CZeltSplashScreen&) = delete;

    /// Fades in over that many milliseconds. Non-zero when it is shown and shaped; 0 when it was
    /// shown before, or without a screen.
    int Show(int milliseconds);
    /// Fades out and hides; the window stays until destruction. Always 0.
    int Hide(int milliseconds);

    /// The visible window, null before Show.
    QWidget* Window() const;
    /// The picture blended over the screen as it was shown.
    QImage ComposedPicture() const;

private:
    struct Parts;

    /// Loads the picture and its mask; true when there is a picture.
    bool LoadBitmapW(ModuleHandle module, std::uint32_t bitmapId);
    /// The hidden owner and the visible window, centred on the screen at the picture's size.
    bool CreateSplashWindow();
    /// Blends the picture over the screen as it is now under the window; true when it did.
    bool AlphablendBitmaps();
    /// Shapes the window to the picture's opaque part; a picture without a mask stays square.
    void SetRegion();

    std::unique_ptr<Parts> m_parts;
};

} // namespace ostrel
