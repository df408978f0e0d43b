#pragma once

#include "virtualphone/content/itemstore.h"
#include "virtualphone/core/phonelink.h"

#include <functional>

namespace virtualphone {

class Editor;

/// What the note and to-do servers share: the connected phone's items of one kind, and the text
/// of the last failure.
class DirectItems
{
public:
    using Wanted = std::function<bool(const Content& content)>;
    using Edit = std::function<phone::Code(Editor& editor, const PhoneLink& link)>;

    explicit DirectItems(Kind kind)
        : m_kind(kind)
    {}

    phone::Code list(const char* function, const Wanted& wanted, std::vector<std::int32_t>& ids);
    /// ESARV_ITEM_NOT_FOUND for an id that is not of a wanted item.
    Result<Content> find(const char* function, std::int32_t id, const Wanted& wanted);
    /// What `edit` does, in one transaction.
    phone::Code change(const char* function, const Edit& edit);

    const QString& errorText() const { return m_error; }

private:
    phone::Code failed(phone::Code code, const QString& why);

    const Kind m_kind;
    QString m_error;
};

} // namespace virtualphone
