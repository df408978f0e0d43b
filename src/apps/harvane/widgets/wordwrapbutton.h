#pragma once

#include <QPushButton>

namespace harvane {

/// A push button whose text is broken into lines, word by word, to fit its width.
class WordWrapButton : public QPushButton
{
public:
    explicit WordWrapButton(QWidget* parent = nullptr);

    /// Wraps `text` to the button's current width and makes the button taller when the lines
    /// need it; it never shrinks. The base class's `setText` stays unwrapped.
    void setWrappedText(const QString& text);
};

} // namespace harvane
