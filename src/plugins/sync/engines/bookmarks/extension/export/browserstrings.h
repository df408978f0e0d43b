#pragma once

// The browser's string functions, bound from its component library when the component starts,
// and the two string containers over them.

#include "bookmarks/host/browsercomponents.h"

#include "platform/library.h"

#include <QString>

#include <optional>

namespace pindleext {

struct BrowserFunctions
{
    decltype(&NS_GetServiceManager) getServiceManager = nullptr;
    decltype(&NS_StringContainerInit) stringInit = nullptr;
    decltype(&NS_StringContainerInit2) stringInit2 = nullptr;
    decltype(&NS_StringContainerFinish) stringFinish = nullptr;
    decltype(&NS_CStringContainerInit) cstringInit = nullptr;
    decltype(&NS_CStringContainerFinish) cstringFinish = nullptr;
    decltype(&NS_StringCopy) stringCopy = nullptr;
    decltype(&NS_CStringCopy) cstringCopy = nullptr;
    decltype(&NS_CStringSetData) cstringSetData = nullptr;
    decltype(&NS_StringGetData) stringGetData = nullptr;
    decltype(&NS_CStringGetData) cstringGetData = nullptr;

    /// The browser's functions; false when its component library lacks one of them.
    bool bind();
    static BrowserFunctions& instance();

private:
    std::optional<platform::Library> m_library;
};

/// A UTF-16 string of the browser: text ids and live bookmark names.
class CBrowserString
{
public:
    CBrowserString();
    explicit CBrowserString(const QString& text);
    ~CBrowserString();
    CBrowserString(const CBrowserString&) = delete;
    CBrowserString& operator=(const CBrowserString&) = delete;

    browserhost::nsAString& container() { return m_container; }
    QString text() const;

private:
    browserhost::nsStringContainer m_container;
};

/// A UTF-8 string of the browser: titles and addresses.
class CBrowserCString
{
public:
    CBrowserCString();
    explicit CBrowserCString(const QString& text);
    ~CBrowserCString();
    CBrowserCString(const CBrowserCString&) = delete;
    CBrowserCString& operator=(const CBrowserCString&) = delete;

    browserhost::nsACString& container() { return m_container; }
    QString text() const;

private:
    browserhost::nsCStringContainer m_container;
};

/// A reference to a browser interface, released when it goes.
template<typename Interface>
class BrowserPtr
{
public:
    BrowserPtr() = default;
    ~BrowserPtr() { reset(); }
    BrowserPtr(const BrowserPtr&) = delete;
    BrowserPtr& operator=(const BrowserPtr&) = delete;

    Interface* get() const { return m_pointer; }
    Interface* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }
    /// The place where a call puts a new reference.
    Interface** put()
    {
        reset();
        return &m_pointer;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    void reset()
    {
        if (m_pointer)
            m_pointer->Release();
        m_pointer = nullptr;
    }

private:
    Interface* m_pointer = nullptr;
};

} // namespace pindleext
