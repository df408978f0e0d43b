#include "tessaly/model/mms/smilregion.h"

#include <cmath>
#include <optional>

namespace {

constexpr double kLargestValue = 1 << 24;

/// A value in pixels of a root of `regionRoot`, or a percentage, within `root`.
std::optional<int> evaluate(const QString& text, int root, int regionRoot)
{
    bool isNumber = false;
    double value = text.toDouble(&isNumber);
    if (isNumber) {
        if (regionRoot > 0 && regionRoot != root)
            value = value * root / regionRoot;
    } else {
        const double percent =
            QStringView(text).chopped(text.isEmpty() ? 0 : 1).toDouble(&isNumber);
        if (!isNumber)
            return std::nullopt;
        value = percent / 100 * root;
    }
    // Far beyond any screen: not a place that the region can have.
    const double rounded = std::floor(value + 0.5);
    if (!std::isfinite(rounded) || std::abs(rounded) > kLargestValue)
        return std::nullopt;
    return int(rounded);
}

} // namespace

bool CSmilRegion::GetRect(const QSize& root, QRect& rect) const
{
    if (root.isNull() || root.isEmpty())
        return false;
    const auto y = evaluate(top, root.height(), rootSize.height());
    const auto x = evaluate(left, root.width(), rootSize.width());
    const auto w = evaluate(width, root.width(), rootSize.width());
    const auto h = evaluate(height, root.height(), rootSize.height());
    if (!y || !x || !w || !h)
        return false;
    if (*y > root.height() || *x > root.width())
        return false;
    rect = QRect(*x, *y, *w, *h);
    return true;
}
