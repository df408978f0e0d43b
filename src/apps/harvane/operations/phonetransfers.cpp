/*
 * Holds the overwrite question's rules and the session opening that copying and installing have in
 * common.
 */
#include "harvane/operations/phonetransfers.h"

#include "harvane/devices/device.h"

#include "phone/api/common.h"

#include <QDir>

namespace harvane {
namespace {

// Separate bits that can be combined; they must equal the QellMessageBox button values, which come
// back as answers.
enum Button { Yes = 4, No = 8, YesToAll = 0x10, NoToAll = 0x20 };

} // namespace

QString PhoneTransfers::questionFileName(const QString& path)
{
    // Without a separator the index is -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(QDir::separator()) + 1);
}

int PhoneTransfers::overwriteButtons(bool severalFiles)
{
    return severalFiles ? Yes | No | YesToAll | NoToAll : Yes | No;
}

bool PhoneTransfers::overwriteAccepted(int answer)
{
    return answer == Yes || answer == YesToAll;
}

bool PhoneTransfers::openSession(QellDevice& device)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD media = phone::kMediaAny;
        if (phone::succeeded(device.openFS(media)))
            return true;
    }
    return false;
}

} // namespace harvane
