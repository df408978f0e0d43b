/*
 * Supplies the data type page as three callbacks, so that the caller handles it through the base
 * page type. Creation builds and constructs the page; the other two cast back to CDataTypePage.
 */
#include "quenlo2/config/datatypepagekind.h"

#include "quenlo2/pages/datatype/datatypepage.h"

namespace quenlo2 {

DataTypePageKind DataTypePageOfProgram()
{
    DataTypePageKind kind;
    kind.make = [](CPageCollection& pages, std::uint32_t templateId, std::uint32_t captionId) {
        auto page = std::make_unique<CDataTypePage>(&pages, templateId);
        page->Construct(templateId, captionId);
        return std::unique_ptr<syncdialogs::CKavrelPropertyPage>(std::move(page));
    };
    kind.resetConfirmed = [](const syncdialogs::CKavrelPropertyPage& page) {
        const auto* dataTypes = dynamic_cast<const CDataTypePage*>(&page);
        // Another kind of page fails the cast and counts as not confirmed.
        return dataTypes && dataTypes->IsResetConfirmed();
    };
    kind.cancel = [](syncdialogs::CKavrelPropertyPage& page) {
        if (auto* dataTypes = dynamic_cast<CDataTypePage*>(&page))
            dataTypes->CancelPage();
    };
    return kind;
}

} // namespace quenlo2
