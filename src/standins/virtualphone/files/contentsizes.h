#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <mutex>

namespace virtualphone {

/// The bytes that the files below each memory folder take. Adding them up costs a walk through
/// the whole memory, so a sum is kept and counted on as files are placed through this process;
/// it is added up again once it is older than a few times what adding it up cost, which keeps
/// that walk a small share of the time however many files are placed one after another, and
/// lets a change made by another process show soon after.
class ContentSizes
{
public:
    static ContentSizes& instance();

    qint64 used(const QString& folder);
    /// A file below `folder` grows by `growth` bytes, or is new with that size.
    void grow(const QString& folder, qint64 growth);
    /// Something below `folder` went away; the next use adds it up again.
    void forget(const QString& folder);

private:
    struct Sum
    {
        qint64 used = 0;
        QElapsedTimer age;
        qint64 costNs = 0;
    };

    static Sum measure(const QString& folder);
    bool isFresh(const Sum& sum) const;

    std::mutex m_mutex;
    QHash<QString, Sum> m_sums;
};

} // namespace virtualphone
