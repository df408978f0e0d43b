#pragma once

#include "ostrel/filedialog/phonetransfer.h"

#include "support/wait.h"

#include <memory>
#include <optional>

namespace ostreltest {

/// What a copy of CFD_DownloadFile or CFD_UploadFile answered, once it has; nothing when it did
/// not within the patience of a test.
template<typename Transfer>
std::optional<ostrel::HRESULT> transferred(Transfer transfer, const QString& path,
                                           QWidget* parent = nullptr)
{
    const auto answer = std::make_shared<std::optional<ostrel::HRESULT>>();
    transfer(path, parent, [answer](ostrel::HRESULT result) { *answer = result; });
    if (!support::waitUntil([&] { return answer->has_value(); }))
        return std::nullopt;
    return *answer;
}

} // namespace ostreltest
