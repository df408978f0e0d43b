#pragma once

#include "virtualphone/content/editor.h"

namespace virtualphone {

/// Adds items to a phone and remembers the first one that it refuses.
class Filling
{
public:
    /// Keeps all that `fill` adds; or nothing, and throws a CommandError. `fill` must not throw.
    static void run(const PhoneState& phone, const std::function<void(Filling&)>& fill);

    /// Answers the item's uid. A message goes into the folder that suits its type and status.
    QByteArray add(const Content& content);
    ItemPlace addTo(std::uint32_t folderId, const Content& content);
    void receive(const Message& message);
    std::uint32_t addFolder(const QString& name);

private:
    Filling(ItemStore& store, const PhoneState& phone);

    ItemPlace note(const Result<ItemPlace>& result);

    ItemStore& m_store;
    Editor m_editor;
    phone::Code m_refusal = phone::SARV_OK;
};

} // namespace virtualphone
