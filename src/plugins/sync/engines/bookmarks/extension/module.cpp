// The extension's module: one class, its contract, and the category that makes the browser
// create it once the profile is loaded.

#include "pindlesync.h"

#include "platform/export.h"

using namespace browserhost;

namespace {

const ClassEntry kClasses[] = {
    {&pindleext::kPindleSyncClassId, false, nullptr, pindleext::ConstructPindleSync},
    {nullptr, false, nullptr, nullptr},
};

const ContractEntry kContracts[] = {
    {pindleext::kPindleSyncContract, &pindleext::kPindleSyncClassId},
    {nullptr, nullptr},
};

const CategoryEntry kCategories[] = {
    {kProfileAfterChange, "CPindleSync", pindleext::kPindleSyncContract},
    {nullptr, nullptr, nullptr},
};

const ModuleDescriptor kModule = {1, kClasses, kContracts, kCategories, nullptr, nullptr, nullptr};

} // namespace

extern "C" KAVREL_EXPORT const ModuleDescriptor* const NSModule = &kModule;
