#pragma once

// Changes to a virtual phone's items made as the phone's own programs make them, in one
// transaction of its item store. For the tests that link the phone's content and core libraries.

#include "virtualphone/content/editor.h"
#include "virtualphone/core/phonestore.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>

namespace support {

/// Runs `change(ItemStore&, Editor&)` in one transaction of the phone's item store; a phone that
/// cannot be loaded, or a change that answers false, fails the test and keeps nothing.
template<typename Change>
void editAsThePhone(const QString& serial, Change&& change)
{
    const std::optional<virtualphone::PhoneState> state = virtualphone::loadPhone(serial);
    ASSERT_TRUE(state);
    virtualphone::ItemStore store(serial);
    const phone::Code code = store.transact([&] {
        virtualphone::Editor editor(store, *state);
        return change(store, editor) ? phone::SARV_OK : phone::ESARV_UNKNOWN_ERROR;
    });
    ASSERT_EQ(code, phone::SARV_OK);
}

} // namespace support
