/*
 * Moves an integer between a property page's edit and a variable, and warns when the text cannot
 * be read as one. After a failed read the variable keeps its old value.
 */
#include "syncdialogs/sheets/ddx.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"

#include "syncmodel/environment/environmentcontrol.h"

namespace syncdialogs {

namespace {

constexpr int kLongestNumberText = 32;
constexpr int kExclamation = 0x30;
const QString kStandardIntegerMessage = u"Please enter an integer."_qs;

} // namespace

int ShowPageWarning(const QString& text, std::uint32_t captionId)
{
    // Without an environment no box is shown, and the caller gets the answer of an OK press.
    syncmodel::CEnvironmentControl* environment = GetEnvironment();
    if (!environment)
        return IDOK;
    return environment->ShowMessageBox(text, LoadResourceString(captionId), kExclamation);
}

bool DDX_TextWithMessage(CKavrelPropertyPage& page, bool save, std::uint32_t editId, int& value,
                         std::uint32_t messageId, std::uint32_t captionId)
{
    if (!save) {
        page.SetDlgItemText(editId, QString::number(value));
        return true;
    }
    bool number = false;
    // The cut comes before the trim, so leading blanks use up some of the 32 characters. An empty
    // text and a number outside the range of int, such as 3000000000, fail as well.
    const int read = page.GetDlgItemText(editId).left(kLongestNumberText).trimmed().toInt(&number);
    if (number) {
        value = read;
        return true;
    }
    const QString message = LoadResourceString(messageId);
    ShowPageWarning(message.isEmpty() ? kStandardIntegerMessage : message, captionId);
    if (QWidget* edit = page.GetDlgItem(editId))
        edit->setFocus();
    return false;
}

} // namespace syncdialogs
