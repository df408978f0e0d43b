#pragma once

#include "syncml/parser/smlparser.h"

#include <QByteArray>

#include <memory>

namespace syncml::test {

/// A message read the way the server engine reads one: bytes appended to a stream handler, a
/// SyncML parser over it and the objects in an array of the test's.
struct Reading
{
    CStreamHandler stream;
    CSMLParser parser{&stream};
    CXMLObjectArray objects;

    Reading() { parser.SetObjectArray(&objects); }
    /// Appends the bytes and scans: the scan's result.
    HRESULT feed(const QByteArray& bytes, bool resume = false);
    /// The first object of the class, or null.
    template<typename Object>
    Object* first(int from = 0) const
    {
        for (int i = from; i < objects.GetSize(); ++i) {
            if (auto* object = dynamic_cast<Object*>(objects.GetAt(i)))
                return object;
        }
        return nullptr;
    }
};

/// The whole element as the object writes it, or empty bytes when it writes nothing.
QByteArray written(CXMLObject& object, bool wbxml, std::int16_t version = kSyncML12);
/// The content between the tags as the object writes it.
QByteArray content(CXMLObject& object, bool wbxml, std::int16_t version = kSyncML12,
                   HRESULT* result = nullptr);
/// Bytes from hexadecimal text with blanks.
QByteArray hex(const char* text);

} // namespace syncml::test
