#pragma once

#include "installer/main/wizardpage.h"

namespace installer {

/// Makes the wizard's pages with their windows.
class CPageFactory : public IPageFactory
{
public:
    std::unique_ptr<IWizardPage> CreatePage(PageKind kind) override;
};

} // namespace installer
