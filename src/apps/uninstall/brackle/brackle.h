#pragma once

#include "uninstall/brackle/oldproducts.h"
#include "uninstall/common/responsefile.h"
#include "uninstall/common/waits.h"

#include <memory>

namespace uninstall {

/// Removes older generations of the suite and the maker's earlier products through their own
/// uninstallers, answering their dialogs with a response file.
class Brackle
{
public:
    /// The product whose uninstaller takes a switch in place of a response file.
    static QString silentSwitchProduct();

    explicit Brackle(const Waits& waits);

    /// Always 0.
    int run();

private:
    void remove(const OldProduct& product);
    /// The response file that answers the dialogs; null when it cannot be written.
    static std::unique_ptr<QTemporaryFile> answersFor(const QString& productCode,
                                                      const std::vector<Dialog>& dialogs);

    Waits m_waits;
};

} // namespace uninstall
