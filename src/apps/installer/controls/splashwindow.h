#pragma once

#include <QImage>

#include <memory>

class QWidget;

namespace installer {

class CInstallerResources;

/// The start-up picture, centred on the screen, fading in and out while the pages are built.
class CSplashWindow
{
public:
    explicit CSplashWindow(CInstallerResources* resources);
    virtual ~CSplashWindow();

    /// False, and the splash stays unusable, unless all three pictures exist.
    bool LoadImages(int pictureId, int secondId, int thirdId);
    /// Each takes about the given time for its fade.
    bool Show(int milliseconds);
    void Hide(int milliseconds);
    bool IsShown() const;

private:
    void Fade(double from, double to, int milliseconds);

    CInstallerResources* m_resources;
    QImage m_picture;
    std::unique_ptr<QWidget> m_window;
};

} // namespace installer
