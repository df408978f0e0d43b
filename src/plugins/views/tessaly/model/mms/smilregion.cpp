#include "tessaly/model/mms/smilregion.h"

#include <cmath>
#include <optional>

namespace {

constexpr double kLargestValue = 1 << 24;

/// A value in pixels of a root of `regionRoot` ("88", "88px"), or a percentage ("50%"), within
/// `root`.
std::optional<int> evaluate(QStringView text, int root, int regionRoot)
{
    text = text.trimmed();
    if (text.endsWith(u"px"))
        text.chop(2);
    bool isNumber = false;
    double value = text.toDouble(&isNumber);
    if (isNumber) {
        if (regionRoot > 0 && regionRoot != root)
            value = value * root / regionRoot;
    } else {
        const double percent = text.chopped(text.isEmpty() ? 0 : 1).toDouble(&isNumber);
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

/// A region's edge, at the root's own edge where the presentation leaves it out.
std::optional<int> edge(const QString& text, int root, int regionRoot)
{
    return text.trimmed().isEmpty() ? 0 : evaluate(text, root, regionRoot);
}

/// A region's extent, to the root's far edge from `start` where the presentation leaves it out.
std::optional<int> extent(const QString& text, int start, int root, int regionRoot)
{
    return text.trimmed().isEmpty() ? root - start : evaluate(text, root, regionRoot);
}

} // namespace

bool CSmilRegion::GetRect(const QSize& root, QRect& rect) const
{
    if (root.isNull() || root.isEmpty())
        return false;
    const auto y = edge(top, root.height(), rootSize.height());
    const auto x = edge(left, root.width(), rootSize.width());
    if (!y || !x)
        return false;
    const auto w = extent(width, *x, root.width(), rootSize.width());
    const auto h = extent(height, *y, root.height(), rootSize.height());
    if (!w || !h)
        return false;
    if (*y > root.height() || *x > root.width())
        return false;
    rect = QRect(*x, *y, *w, *h);
    return true;
}
