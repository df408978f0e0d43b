// Every dialog of Quenlo2's language library, built as the program builds it: the controls stand
// above the frame's bottom band, which holds the dialog's own buttons and would cover the foot of
// anything else.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"

#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/frame/windowbackground.h"
#include "platform/resources/resourcemodule.h"
#include "syncdialogs/base/kavreldialog.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

/// The ids that Quenlo2's dialog templates take.
constexpr std::uint32_t kFirstTemplate = 2000;
constexpr std::uint32_t kLastTemplate = 21999;

/// A dialog of any template, with no controls of its own skinned.
class AnyDialog : public syncdialogs::CKavrelDialog
{
public:
    explicit AnyDialog(std::uint32_t templateId)
        : CKavrelDialog(templateId, nullptr)
    {}

protected:
    void RegisterControls() override {}
};

/// The top of the template's button row, where its OK or Cancel stands; none without either.
std::optional<int> buttonRowOf(const platform::DialogTemplate& layout)
{
    for (const platform::DialogItem& item : layout.items) {
        if (item.id == 1 || item.id == 2)
            return item.rectangle.top();
    }
    return std::nullopt;
}

/// The ids of the buttons in the template's button row, which the band holds.
std::vector<std::uint32_t> bandButtonsOf(const platform::DialogTemplate& layout, int row)
{
    std::vector<std::uint32_t> ids;
    for (const platform::DialogItem& item : layout.items) {
        if (item.className == u"Button"_qs && item.rectangle.top() == row)
            ids.push_back(std::uint32_t(item.id));
    }
    return ids;
}

/// Every control of the dialog that ends within its bottom band, other than the band's buttons.
QStringList controlsInTheBand(const QWidget& window, const std::vector<std::uint32_t>& bandButtons)
{
    const int bandTop = window.height() - ostrel::CZeltWindowBackgroundCtrl::kBottomBandHeight;
    QStringList found;
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::uint32_t id = ostrel::controlId(child);
        if (child->isWindow() || !child->isVisibleTo(&window)
            || std::find(bandButtons.begin(), bandButtons.end(), id) != bandButtons.end())
            continue;
        if (child->geometry().bottom() >= bandTop)
            found << u"control %1 ends at %2, the band starts at %3"_qs.arg(id)
                         .arg(child->geometry().bottom())
                         .arg(bandTop);
    }
    return found;
}

using DialogLayout = pagestest::PagesTest;

} // namespace

TEST_F(DialogLayout, EveryDialogKeepsItsControlsAboveTheBottomBand)
{
    const platform::ResourceModule* language =
        quenlo2::GetEnvironmentControl().GetLanguageLibrary();
    ASSERT_TRUE(language);
    int checked = 0;
    for (std::uint32_t id = kFirstTemplate; id <= kLastTemplate; ++id) {
        const std::optional<platform::DialogTemplate> layout = language->dialog(id);
        const std::optional<int> row = layout ? buttonRowOf(*layout) : std::nullopt;
        if (!row)
            continue;
        AnyDialog dialog(id);
        ASSERT_TRUE(dialog.Create()) << "dialog " << id;
        const QStringList inTheBand =
            controlsInTheBand(*dialog.window(), bandButtonsOf(*layout, *row));
        EXPECT_TRUE(inTheBand.isEmpty())
            << "dialog " << id << ": " << inTheBand.join(u"; "_qs).toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 10);
}
