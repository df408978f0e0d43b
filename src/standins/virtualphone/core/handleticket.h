#pragma once

#include <QString>

#include <vector>

namespace virtualphone {

/// Makes one open handle of a phone visible to other processes for as long as it lives.
class HandleTicket
{
public:
    /// `kind` is one plain word, such as "content" or "operation".
    HandleTicket(const QString& serial, const char* kind);
    ~HandleTicket();
    Q_DISABLE_COPY_MOVE(HandleTicket)

private:
    QByteArray m_folder;
    QByteArray m_path; ///< Empty when no ticket could be made.
    qint64 m_number = 0;
};

struct OpenHandle
{
    qint64 process = 0;
    QString kind;
};

/// The handles that living processes hold on a phone.
std::vector<OpenHandle> openHandles(const QString& serial);

} // namespace virtualphone
