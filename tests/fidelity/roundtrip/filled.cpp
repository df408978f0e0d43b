// The first PC store as its user filled it, compared with the file that the user was given.

#include "steps.h"
#include "untyped.h"

#include "readers.h"

#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace roundtrip {
namespace {

bool listed(const char* list, const QString& name)
{
    return QString::fromLatin1(list).split(u',').contains(name);
}

/// The lines of what the typists do not yet type that apply to the store and the file.
std::vector<const Untyped*> untypedOn(const QString& store, const QString& input)
{
    std::vector<const Untyped*> found;
    for (const Untyped& untyped : kUntyped) {
        if (listed(untyped.stores, store) && listed(untyped.inputs, input))
            found.push_back(&untyped);
    }
    return found;
}

} // namespace

void expectFilledAsGiven(const QString& input, const QString& filled, Store store)
{
    const QString table = tableName(store);
    QStringList arguments{input, filled, table, u"--as-typed"_qs};
    for (const Untyped* untyped : untypedOn(table, QFileInfo(input).fileName())) {
        if (untyped->typedAsOccurrences)
            arguments << u"--as-occurrences"_qs;
        for (const QString& field :
             QString::fromLatin1(untyped->fields).split(u' ', Qt::SkipEmptyParts))
            arguments << u"--allow="_qs + field;
    }
    const QString failure = compareTyped(arguments);
    EXPECT_TRUE(failure.isEmpty()) << "the first store as its user filled it differs from the "
                                      "file that the user was given:\n"
                                   << failure.toStdString();
}

} // namespace roundtrip
