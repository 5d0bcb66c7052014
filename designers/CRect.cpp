/*
 * Holds a rectangle as four 32-bit edges and converts it between a control's twips, screen pixels
 * and twips of the control's parent. Every edge that is derived is checked against the 32-bit
 * range before it is written. The conversions write the edges a pair or one at a time, so a false
 * return leaves the edges written before the failing step in place.
 */
#include "designers/CRect.h"

#include "core/base/Numbers.h"
#include "core/system/Services.h"
#include "platform/Form.h"

#include <QWidget>

#include <cmath>
#include <limits>
#include <utility>

namespace {
// The limits are kept as doubles so that roundToEdge compares a real against them without
// converting it to an integer first; both limits are exactly representable in a double.
constexpr double kMin = std::numeric_limits<int32_t>::min();
constexpr double kMax = std::numeric_limits<int32_t>::max();

// Takes 64 bits so that a 32-bit edge plus a size can be tested without wrapping; for example
// 2147483648 gives nothing.
std::optional<int32_t> fits(int64_t v)
{
    if (v < kMin || v > kMax)
        return std::nullopt;
    return int32_t(v);
}
}

std::optional<int32_t> roundToEdge(double v)
{
    // The range test comes before rounding, so NaN, infinities and far-off values never reach the
    // integer conversion. A value such as 2147483647.5 passes it, rounds to 2147483648 (the even
    // neighbour) and is refused by fits, while -2147483648.5 rounds to -2147483648 and is kept.
    if (!std::isfinite(v) || v < kMin - 0.5 || v > kMax + 0.5)
        return std::nullopt;
    return fits(roundHalfEven(v));
}

bool CRect::SetWidth(int64_t w)
{
    // For example, Left 2147483000 and w 1000 give 2147484000, which does not fit, so the call
    // returns false and Right keeps its old value.
    const auto right = fits(int64_t(Left) + w);
    if (!right)
        return false;
    Right = *right;
    return true;
}

bool CRect::SetHeight(int64_t h)
{
    const auto bottom = fits(int64_t(Top) + h);
    if (!bottom)
        return false;
    Bottom = *bottom;
    return true;
}

bool CRect::SetRectToCtrl(const QWidget *control)
{
    // The sums are taken in the precision of the control's values, single.
    const QRectF t = controlTwips(control);
    const float left = float(t.left()), top = float(t.top()), width = float(t.width()), height = float(t.height());
    // If Top fails, Left has already been written; the later edges are handled the same way.
    const auto l = roundToEdge(left);
    if (!l) return false;
    Left = *l;
    const auto tp = roundToEdge(top);
    if (!tp) return false;
    Top = *tp;
    const auto r = roundToEdge(double(left + width));
    if (!r) return false;
    Right = *r;
    const auto b = roundToEdge(double(top + height));
    if (!b) return false;
    Bottom = *b;
    return true;
}

void CRect::SetCtrlToRect(QWidget *control)
{
    // Putting the edges in order first means the width and height handed to placeTwips are never
    // negative.
    NormalizeRect();
    placeTwips(control, Left, Top, double(Width()), double(Height()));
}

bool CRect::ScreenToTwips(const QWidget *control)
{
    const auto &env = *services().environment;
    const QWidget *surface = control->parentWidget();
    // The point is made relative to the parent and then scaled. For example, at 15 twips per
    // pixel, a point 100 pixels right of the parent's origin becomes 1500 twips. Left and Top are
    // stored before Right and Bottom are converted, so a failure in the second pair returns false
    // with only the top-left corner converted.
    const QPoint topLeft = surface->mapFromGlobal(QPoint(Left, Top));
    const auto l = roundToEdge(topLeft.x() * env.twipsPerPixelX());
    const auto t = roundToEdge(topLeft.y() * env.twipsPerPixelY());
    if (!l || !t)
        return false;
    Left = *l;
    Top = *t;
    const QPoint bottomRight = surface->mapFromGlobal(QPoint(Right, Bottom));
    const auto r = roundToEdge(bottomRight.x() * env.twipsPerPixelX());
    const auto b = roundToEdge(bottomRight.y() * env.twipsPerPixelY());
    if (!r || !b)
        return false;
    Right = *r;
    Bottom = *b;
    return true;
}

bool CRect::TwipsToScreen(const QWidget *control)
{
    const auto &env = *services().environment;
    const QWidget *surface = control->parentWidget();
    // This runs in the reverse order: twips are divided down to pixels relative to the parent,
    // rounded, and then mapped to the screen. For example, Left 1500 at 15 twips per pixel becomes
    // 100, plus the parent's screen x.
    const auto l = roundToEdge(Left / env.twipsPerPixelX());
    const auto t = roundToEdge(Top / env.twipsPerPixelY());
    if (!l || !t)
        return false;
    const QPoint topLeft = surface->mapToGlobal(QPoint(*l, *t));
    Left = topLeft.x();
    Top = topLeft.y();
    const auto r = roundToEdge(Right / env.twipsPerPixelX());
    const auto b = roundToEdge(Bottom / env.twipsPerPixelY());
    if (!r || !b)
        return false;
    const QPoint bottomRight = surface->mapToGlobal(QPoint(*r, *b));
    Right = bottomRight.x();
    Bottom = bottomRight.y();
    return true;
}

void CRect::NormalizeRect()
{
    // For example, Left 50 and Right 10 become Left 10 and Right 50; equal edges are left as they
    // are.
    if (Left > Right)
        std::swap(Left, Right);
    if (Top > Bottom)
        std::swap(Top, Bottom);
}
