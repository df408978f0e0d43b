#pragma once

#include "platform/export.h"

#include <cstdint>

class QWidget;

namespace ostrel {

/// Fades a top-level window in or out by stepping its opacity. Each call blocks until the fade
/// is over, repainting only the faded window.
class KAVREL_EXPORT CZeltWindowFader
{
public:
    CZeltWindowFader();
    virtual ~CZeltWindowFader() = default;

    void FadeIn(QWidget* window, std::uint32_t milliseconds);
    void FadeOut(QWidget* window, std::uint32_t milliseconds);
    void FadeInOut(QWidget* window, std::uint32_t pauseMs, std::uint32_t fadeIn,
                   std::uint32_t fadeOut);
    void FadeOutIn(QWidget* window, std::uint32_t pauseMs, std::uint32_t fadeIn,
                   std::uint32_t fadeOut);

    /// The opacities of a fade's steps, in 0..255, and its pause between them.
    struct Steps
    {
        int count = 1;
        int interval = 0;
        int size = 256;
    };
    static Steps stepsOf(std::uint32_t milliseconds);

private:
    void Fade(QWidget* window, int direction, std::uint32_t milliseconds);

    bool m_layered = true;
};

} // namespace ostrel
