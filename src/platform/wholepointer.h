#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

/// A guarded pointer to a T that reads as null as soon as the object is no longer whole: from the
/// end of T's own destructor, while its base classes are still destroying it and still deliver
/// events to the filters installed on it, not only once it is gone as for a `QPointer`. An event
/// filter that watches widgets owned by someone else holds them this way, so that it never takes
/// a half-destroyed widget for a T.
template<typename T>
class WholePointer
{
public:
    WholePointer() = default;
    WholePointer(T* object)
        : m_object(object)
    {}
    WholePointer& operator=(T* object)
    {
        m_object = object;
        return *this;
    }

    /// The object while it is a T, else null; asks the object itself, never casts blindly.
    T* data() const { return qobject_cast<T*>(m_object.data()); }
    T* operator->() const { return data(); }
    operator T*() const { return data(); }

private:
    QPointer<QObject> m_object;
};

} // namespace platform
