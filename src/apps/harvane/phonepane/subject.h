#pragma once

#include <QtPlugin>

namespace harvane {

class QellObserver;

/// Something that can be observed. An observer's `update` must not attach or detach observers of
/// the subject that is notifying it.
class QellSubject
{
public:
    virtual ~QellSubject() = default;

    /// Adds `observer` once; a second attach of the same observer changes nothing.
    virtual void attach(QellObserver* observer) = 0;
    virtual void detach(QellObserver* observer) = 0;
    /// Tells every attached observer, in the order of attachment, of the current action.
    virtual void notify() = 0;
};

} // namespace harvane

/// A subject is found by name: `qobject_cast` and `qt_metacast("QellSubject")` give it.
Q_DECLARE_INTERFACE(harvane::QellSubject, "QellSubject")
