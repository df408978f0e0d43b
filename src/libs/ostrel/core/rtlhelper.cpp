/*
 * Tells right-to-left languages by their code and hands out dialog templates with the matching
 * layout flag. FlipDialog takes a template from its module at the first request and keeps it in a
 * static map, so a repeated request gets the same pointer.
 */
#include "ostrel/core/rtlhelper.h"

#include "platform/resources/resourcemodule.h"

#include <QMap>

#include <memory>

namespace ostrel {

namespace {

constexpr const char16_t* kRtlLanguages[] = {u"ara", u"heb"};
/// The longest value that a 260-byte read holds, its end included.
constexpr qsizetype kLongestLanguage = 129;

} // namespace

int CRTLHelper::IsRTL(QStringView language)
{
    for (const char16_t* code : kRtlLanguages) {
        // The whole code must match: "ARA" gives 1, "ar" gives 0.
        if (language.compare(QStringView(code), Qt::CaseInsensitive) == 0)
            return 1;
    }
    return 0;
}

const platform::DialogTemplate* CRTLHelper::FlipDialog(ModuleHandle module, std::uint32_t id,
                                                       int flip)
{
    // Each template is kept for the process, as the module it came from is.
    static QMap<std::tuple<ModuleHandle, std::uint32_t, bool>,
                std::shared_ptr<platform::DialogTemplate>>
        kept;
    if (!module)
        return nullptr;
    // Any non-zero flip counts as true, and the plain and flipped forms of one dialog are separate
    // entries.
    const auto key = std::make_tuple(module, id, flip != 0);
    if (auto found = kept.find(key); found != kept.end())
        return found->get();
    std::optional<platform::DialogTemplate> dialog = module->dialog(id);
    if (!dialog)
        return nullptr;
    if (flip)
        dialog->extendedStyle |= kLayoutRtl;
    auto stored = std::make_shared<platform::DialogTemplate>(std::move(*dialog));
    kept.insert(key, stored);
    // The map's shared pointer owns the template, so the address stays valid when further entries
    // are inserted.
    return stored.get();
}

std::optional<QString> CRTLHelper::GetLangID(const platform::Registry& root, const QString& key,
                                             const QString& value)
{
    if (key.isEmpty() || value.isEmpty())
        return std::nullopt;
    std::optional<QString> code = root.string(key, value);
    if (!code || code->size() >= kLongestLanguage)
        return std::nullopt;
    return code;
}

} // namespace ostrel
