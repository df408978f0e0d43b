#pragma once

#include "tamlin/definitions/visibility.h"

namespace tamlin {

class ModuleFactory;

/// Turns a definition document into parameters. A malformed document is read up to the first tag
/// that cannot be completed. An importer serves one import.
class XMLImporter : public ILogger
{
public:
    /// `variables` is the tree that "visible" expressions look at.
    XMLImporter(ModuleFactory& factory, ParameterSet& variables);

    /// Each of these three supplies the document.
    void loadResource();
    bool openFile(const std::u16string& path);
    void setDocument(std::string document) { m_document = std::move(document); }

    /// Reads the section at `path` below the root tag; all of it for an empty path.
    void import(KeyView path);
    bool mergeInto(ParameterSet& target, KeyView path);

private:
    void openContainer(const DefinitionTag& tag);
    void closeContainer(const DefinitionTag& tag);
    void addValue(const DefinitionTag& tag, ParameterElement::TYPE type);
    void takeContent(ParameterElement& element, const DefinitionTag& tag) const;
    bool takeValueOf(ParameterElement& element, const DefinitionTag& tag) const;
    KeyPath expand(const std::u16string& text) const;

    ModuleFactory& m_factory;
    std::string m_document;
    ParameterSet m_work;
    Visibility m_visibility;
    ParameterSet* m_current = &m_work;
    int m_depth = 0;
    /// How many containers deep the reading is inside one that is left out.
    int m_skipped = 0;
};

} // namespace tamlin
