#pragma once

#include <QString>

#include <vector>

namespace assetgen {

/// An argument (`key` is empty) or an option, its variables not yet replaced.
struct Word
{
    QString key;
    QString value;
};

struct Statement
{
    QString name;
    std::vector<Word> words;
    std::vector<Statement> body;
    QString file;
    int line = 0;
};

/// The statements of a manifest file, nested by their indentation. Throws `Error`.
std::vector<Statement> readManifest(const QString& path);

} // namespace assetgen
