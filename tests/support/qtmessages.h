#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace support {

/// Keeps the warnings and errors that Qt and the code under test write while it lives, in place
/// of writing them out. The offscreen platform's notes on what it cannot do are left out.
class QtMessages
{
public:
    QtMessages();
    ~QtMessages();
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    /// The warnings, criticals and fatals so far, one text each.
    QStringList warnings() const;

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace support
