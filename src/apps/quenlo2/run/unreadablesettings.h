#pragma once

#include <QString>

#include <cstdint>

namespace quenlo2 {

/// How a partnership file is named to the user: by its whole path, or by its name alone where the
/// path is shown beside it.
enum class SettingsFileShown { ByPath, ByName };

/// What the user is told of the partnership file at `path` that could not be read, in words for
/// the reason that `code` gives: another program holds it, it may not be read, it is gone, the
/// disk failed, it is empty, or it is damaged. Names the file and what can be done; the code
/// itself is no help to a user.
QString UnreadableSettingsText(const QString& path, std::int32_t code,
                               SettingsFileShown shown = SettingsFileShown::ByPath);

} // namespace quenlo2
