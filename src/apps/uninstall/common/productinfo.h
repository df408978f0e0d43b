#pragma once

#include <QByteArray>

#include <optional>

namespace uninstall {

/// A property of an installed product through the 8-bit form: asked first for its length with
/// an empty buffer, then into a buffer of that length. None when it cannot be read.
std::optional<QByteArray> productProperty(const QByteArray& productCode, const char* property);

} // namespace uninstall
