#pragma once

#include "assetgen/engine/manifest.h"
#include "assetgen/engine/variables.h"

#include <QBrush>
#include <QMap>
#include <QSizeF>
#include <QStringList>

#include <optional>

namespace assetgen {

/// The words of one statement, with variables replaced. Reading a word uses it up, so that
/// `expectAllUsed` finds the misspelt ones. All operations throw `Error` on a bad value.
class Arguments
{
public:
    Arguments(const Statement& statement, const Variables& variables);

    bool hasNext() const { return !m_arguments.isEmpty(); }
    /// The next argument; `what` names it in the error if there is none.
    QString next(const QString& what);

    std::optional<QString> option(const QString& key);
    double number(const QString& key, double fallback);
    bool flag(const QString& key);
    /// Transparent when the option is absent.
    QColor color(const QString& key);
    /// A colour, or a gradient that spans whatever shape it fills; no brush when absent.
    QBrush brush(const QString& key);

    void expectAllUsed() const;

private:
    QStringList m_arguments;
    QMap<QString, QString> m_options;
};

/// "#rgb", "#rrggbb", an SVG name or "none", with "/PERCENT" for its opacity.
QColor toColor(const QString& text);

/// "WxH", or "N" for a square.
QSizeF toSize(const QString& text);

} // namespace assetgen
