#pragma once

#include "flickwell/core/base/apibase.h"
#include "phone/filesession.h"

#include <stop_token>

namespace flickwell {

/// One file operation on a phone. It blocks, and reports its own failure. A copy arrives whole or
/// leaves the target as it was.
class FileWorker : public Kavrel_API::API_Base, private phone::IFSAPINotify
{
    Q_OBJECT

public:
    /// `stop` cancels a copy.
    FileWorker(QString serial, std::stop_token stop);

    /// Replaces a file of that name. The loss of the phone is only logged: the queue tells the user
    /// once for all the transfers that it interrupts.
    bool CopyToPhone(const QString& pcFile, const phone::PhonePath& folder);
    bool CopyToPC(const phone::PhonePath& file, const QString& pcFolder, phone::Overwrite overwrite,
                  Report report = Report::Shown);
    bool DeleteFromPhone(const phone::PhonePath& file);

signals:
    void sig_CopyProgressChanged(int percent);

private:
    using Operation = std::function<phone::Code(const phone::FileSession&)>;

    phone::Code OnProgress(std::uint32_t state, std::uint32_t percent, std::uint32_t done,
                           std::uint32_t total) override;
    phone::Code runCopy(const Operation& copy);

    QString m_serial;
    std::stop_token m_stop;
};

} // namespace flickwell
