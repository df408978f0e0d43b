#include "harvane/operations/phonetransfers.h"

#include "harvane/devices/device.h"

#include "phone/api/common.h"

namespace harvane {
namespace {

enum Button { Yes = 4, No = 8, YesToAll = 0x10, NoToAll = 0x20 };

} // namespace

QString PhoneTransfers::overwriteQuestion(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QDir::separator()) + 1);
    return tr("[The file %1 already exists. Do you want to overwrite the existing file?]")
        .arg(name);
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
