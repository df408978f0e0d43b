#include "quenlo2/pages/datatype/textwithmessage.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/datatype/integertext.h"
#include "quenlo2/pimsetup/pagemessages.h"

#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QWidget>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kStringEnterNumber = 20092;
constexpr std::uint32_t kStringIntegerPrompt = 61712;
constexpr int kOk = 0x0;
constexpr int kIconWarning = 0x30;

void reportRefusal(QWidget* owner, std::uint32_t messageId, std::uint32_t captionId)
{
    QString text = LoadPageString(messageId);
    if (text.isEmpty() && messageId == kStringEnterNumber)
        text = LoadPageString(kStringIntegerPrompt);
    const QString caption = captionId ? LoadPageString(captionId) : QString();
    GetEnvironmentControl().ShowMessageBox(owner, text, caption,
                                           caption.isEmpty() ? kOk : kIconWarning);
}

} // namespace

bool DDX_TextWithMessage(syncdialogs::CKavrelPropertyPage& page, bool save, std::uint32_t controlId,
                         const QString& format, std::uint32_t messageId, std::uint32_t captionId,
                         std::int32_t& value)
{
    if (!save) {
        page.SetDlgItemText(controlId, FormatIntegerText(value, format));
        return true;
    }
    const std::optional<std::int32_t> scanned =
        ScanIntegerText(page.GetDlgItemText(controlId), format);
    if (scanned) {
        value = *scanned;
        return true;
    }
    reportRefusal(page.window(), messageId, captionId);
    if (QWidget* control = page.GetDlgItem(controlId))
        control->setFocus();
    return false;
}

} // namespace quenlo2
