#pragma once

// Selection formulas: a compiler and an evaluator of the formula language's part that searches
// use. A formula is an optional SELECT, then an expression of item names (in any letter case),
// texts in double quotes, whole numbers, "=", ">=", "<", "&", "|", "!", unary "-", parentheses
// and the functions @IsAvailable, @Contains, @Date, @Adjust, @Today, @Subset and @Modified. Any
// other text fails to compile.

#include "notes/store/note.h"

#include <QByteArray>
#include <QDate>

#include <memory>

namespace notesstore {

class Formula
{
public:
    ~Formula();
    /// None when the text does not compile.
    static std::unique_ptr<Formula> compile(const QByteArray& text);

    /// Whether the note matches. `today` is the local date that @Today gives.
    bool matches(const Note& note, const QDate& today) const;

    struct Node;

private:
    explicit Formula(std::unique_ptr<Node> root);
    std::unique_ptr<Node> m_root;
};

} // namespace notesstore
