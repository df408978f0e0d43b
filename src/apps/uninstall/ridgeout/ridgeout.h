#pragma once

#include "uninstall/common/responsefile.h"
#include "uninstall/common/waits.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace uninstall {

/// Removes the previous cable-driver product through its own uninstaller.
class Ridgeout
{
public:
    explicit Ridgeout(const Waits& waits);

    /// Always 0.
    int run();

    /// 0 when the product is gone afterwards, else 1603.
    std::uint32_t removePreviousProduct(const QString& productCode);

    /// The dialogs of the uninstaller of one of the known product codes, by its version and
    /// whether the driver file is there.
    static std::vector<Dialog> responseDialogs(const QString& version, bool driverFound);
    /// Where the driver file is looked for.
    static QString driverFilePath();

private:
    /// The response file for the product at `version`; null when it cannot be written.
    std::unique_ptr<QTemporaryFile> writeResponseFile(const QString& productCode,
                                                      const QString& version);
    void deleteResponseFile(QTemporaryFile& file);

    Waits m_waits;
};

} // namespace uninstall
