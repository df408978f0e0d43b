#pragma once

#include <QString>

#include <cstdint>

namespace installer {

/// What the progress page offers the flow: the bar, the list of packages and their rows.
class IProgressSink
{
public:
    virtual ~IProgressSink() = default;

    virtual void SetRange(std::uint64_t total) = 0;
    virtual void SetPosition(std::uint64_t value, bool forward) = 0;
    virtual void Finish() = 0;
    virtual void PackageStarted(int index, int count, const QString& text) = 0;
    virtual void ShowPackageList(int show, int option) = 0;
    virtual void Reset() = 0;
};

} // namespace installer
