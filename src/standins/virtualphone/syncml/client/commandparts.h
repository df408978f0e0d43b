#pragma once

// The small pieces that the phone's commands are built of.

#include "phone/api/codes.h"
#include "virtualphone/syncml/codec/element.h"

#include <initializer_list>
#include <utility>

namespace virtualphone::syncml {

// Status codes.
inline constexpr int kOk = 200;
inline constexpr int kItemAdded = 201;
inline constexpr int kAuthenticated = 212;
inline constexpr int kChunkTaken = 213;
inline constexpr int kNotDeleted = 211;
inline constexpr int kUnauthorized = 401;
inline constexpr int kNotFound = 404;
inline constexpr int kNotAllowed = 406;
inline constexpr int kLoginRequired = 407;
inline constexpr int kObjectTooLarge = 413;
inline constexpr int kUnsupportedType = 415;
inline constexpr int kAlreadyExists = 418;
inline constexpr int kDeviceFull = 420;
inline constexpr int kSizeMismatch = 424;
inline constexpr int kCommandFailed = 500;
inline constexpr int kRefreshRequired = 508;

// Alert codes.
inline constexpr int kTwoWay = 200;
inline constexpr int kSlow = 201;
inline constexpr int kOneWayFromClient = 202;
inline constexpr int kRefreshFromClient = 203;
inline constexpr int kOneWayFromServer = 204;
inline constexpr int kRefreshFromServer = 205;
inline constexpr int kServerAlertedFirst = 206;
inline constexpr int kNextMessage = 222;

/// The status of a change that the phone's store refused.
inline int statusOfRefusal(phone::Code code)
{
    return code == phone::ESARV_MEMORY_FULL || code == phone::ESARV_NOT_ENOUGH_MEMORY
               ? kDeviceFull
               : kCommandFailed;
}

inline Element plain(const QByteArray& name, const QByteArray& text = {})
{
    return Element{.name = name, .text = text};
}

inline Element located(const QByteArray& name, const QByteArray& uri)
{
    Element element = plain(name);
    element.add("LocURI", uri);
    return element;
}

/// A Meta of MetInf elements.
inline Element meta(std::initializer_list<std::pair<QByteArray, QByteArray>> entries)
{
    Element element = plain("Meta");
    for (const auto& [name, text] : entries)
        element.add(onPage(Page::MetInf, name, text));
    return element;
}

/// A command that is given its number when it is sent.
inline Element numbered(const QByteArray& name)
{
    Element element = plain(name);
    element.add("CmdID");
    return element;
}

} // namespace virtualphone::syncml
