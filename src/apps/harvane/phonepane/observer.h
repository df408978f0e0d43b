#pragma once

class QWidget;

namespace harvane {

/// Something that wants to hear of a subject's actions: the size grips of the message pane and of
/// the generic pane hear the phone tool bar's.
class QellObserver
{
public:
    virtual ~QellObserver() = default;

    /// `action` is the subject's action code, `source` the subject as a widget.
    virtual void update(int action, QWidget* source) = 0;
};

} // namespace harvane
