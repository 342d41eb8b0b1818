// Ellipses, polygons and the flood fill.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/canvas.h"

namespace vlm::platform {
namespace {

constexpr int kFullTurn = 360;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

int Round(double value) { return static_cast<int>(std::lround(value)); }

int Degrees(Sweep sweep) {
    const int degrees = sweep.end - sweep.start;
    return degrees >= 0 ? std::min(degrees, kFullTurn) : (degrees % kFullTurn + kFullTurn) % kFullTurn;
}

Pixel PointAt(const Ellipse& ellipse, int degrees) {
    const double angle = degrees * kRadiansPerDegree;
    return {ellipse.center.x + Round(ellipse.xRadius * std::cos(angle)),
            ellipse.center.y - Round(ellipse.yRadius * std::sin(angle))};
}

// How far the ellipse reaches along one axis at `offset` on the other.
int Reach(int radius, int offset, int otherRadius) {
    const double part = otherRadius == 0 ? 0 : static_cast<double>(offset) / otherRadius;
    return Round(radius * std::sqrt(std::max(0.0, 1 - part * part)));
}

// One quarter of the outline around (0, 0), without gaps: a pixel for each column where it is flat, and one for each
// row where it is steep.
std::vector<Pixel> QuarterOutline(int xRadius, int yRadius) {
    const double diagonal = std::max(std::hypot(xRadius, yRadius), 1.0);
    const auto turningPoint = [diagonal](int radius) {
        return static_cast<int>(std::ceil(radius / diagonal * radius));
    };
    std::vector<Pixel> pixels;
    for (int x = 0; x <= std::min(turningPoint(xRadius), xRadius); ++x)
        pixels.push_back({x, Reach(yRadius, x, xRadius)});
    for (int y = std::min(turningPoint(yRadius), yRadius); y >= 0; --y) {
        const std::vector<Pixel> step = LinePixels(pixels.back(), {Reach(xRadius, y, yRadius), y});
        pixels.insert(pixels.end(), step.begin() + 1, step.end());
    }
    return pixels;
}

// `offset` is from the centre, with y upwards.
bool InSweep(const Ellipse& ellipse, Sweep sweep, Pixel offset) {
    if (Degrees(sweep) == kFullTurn) return true;
    const double angle = std::atan2(static_cast<double>(offset.y) / std::max(ellipse.yRadius, 1),
                                    static_cast<double>(offset.x) / std::max(ellipse.xRadius, 1));
    return std::fmod(angle / kRadiansPerDegree - sweep.start % kFullTurn + 2 * kFullTurn, kFullTurn) <= Degrees(sweep);
}

}  // namespace

Ellipse Ellipse::Circle(Pixel center, int radius) {
    constexpr double kPixelAspect = 0.775;
    return {center, radius, Round(radius * kPixelAspect)};
}

void Canvas::Arc(const Ellipse& ellipse, Sweep sweep) {
    const auto dot = [this](Pixel at) {
        PutPixel(at, settings_.color);
        if (!settings_.line.thick) return;
        for (const int aside : {-1, 1}) {
            PutPixel({at.x + aside, at.y}, settings_.color);
            PutPixel({at.x, at.y + aside}, settings_.color);
        }
    };
    for (const auto [x, y] : QuarterOutline(ellipse.xRadius, ellipse.yRadius)) {
        for (const Pixel offset : {Pixel{x, y}, Pixel{-x, y}, Pixel{-x, -y}, Pixel{x, -y}}) {
            if (InSweep(ellipse, sweep, offset)) dot({ellipse.center.x + offset.x, ellipse.center.y - offset.y});
        }
    }
    if (Degrees(sweep) == kFullTurn) return;
    // Lines that are drawn to the ends must meet the arc, or a flood would leak.
    dot(PointAt(ellipse, sweep.start));
    dot(PointAt(ellipse, sweep.end));
}

void Canvas::FillEllipse(const Ellipse& ellipse) {
    const auto [x, y] = ellipse.center;
    for (int row = std::max(y - ellipse.yRadius, 0); row <= std::min(y + ellipse.yRadius, kPictureHeight - 1); ++row) {
        const int reach = Reach(ellipse.xRadius, row - y, ellipse.yRadius);
        FillSpan(x - reach, x + reach, row);
    }
    Arc(ellipse);
}

void Canvas::PieSlice(const Ellipse& ellipse, Sweep sweep) {
    std::vector<Pixel> corners{ellipse.center};
    for (int step = 0; step <= Degrees(sweep); ++step) corners.push_back(PointAt(ellipse, sweep.start + step));
    FillInside(corners);
    Arc(ellipse, sweep);
    for (const Pixel end : {corners[1], corners.back()}) {
        DrawLine(ellipse.center, end, {.thick = settings_.line.thick}, PutMode::Copy);
    }
}

void Canvas::FillInside(std::span<const Pixel> points) {
    const auto [highest, lowest] = std::ranges::minmax(points, {}, &Pixel::y);
    for (int y = std::max(highest.y, 0); y <= std::min(lowest.y, kPictureHeight - 1); ++y) {
        std::vector<double> crossings;
        Pixel from = points.back();
        for (const Pixel to : points) {
            if ((from.y <= y) != (to.y <= y)) {
                crossings.push_back(from.x + static_cast<double>(y - from.y) * (to.x - from.x) / (to.y - from.y));
            }
            from = to;
        }
        std::ranges::sort(crossings);
        for (std::size_t index = 1; index < crossings.size(); index += 2) {
            FillSpan(static_cast<int>(std::ceil(crossings[index - 1])), static_cast<int>(std::floor(crossings[index])),
                     y);
        }
    }
}

void Canvas::FillPolygon(std::span<const Pixel> points) {
    if (points.empty()) return;
    FillInside(points);
    std::vector<Pixel> outline(points.begin(), points.end());
    outline.push_back(points.front());
    Polyline(outline);
}

void Canvas::FloodFill(Pixel seed, int borderColor) {
    const PixelRect bounds = settings_.viewport.Intersection(kWholePicture);
    // A pattern may hold the border's colour or none of the fill's, so the picture cannot tell what is done.
    std::vector<std::array<bool, kPictureWidth>> done(kPictureHeight);
    const auto doneAt = [&](int x, int y) -> bool& {
        return done[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    };
    const auto open = [&](int x, int y) {
        return bounds.Contains({x, y}) && !doneAt(x, y) && picture_.At({x, y}) != (borderColor & kMaxColor);
    };

    std::vector<Pixel> seeds{seed};
    while (!seeds.empty()) {
        const auto [start, y] = seeds.back();
        seeds.pop_back();
        if (!open(start, y)) continue;
        int left = start;
        int right = start;
        while (open(left - 1, y)) --left;
        while (open(right + 1, y)) ++right;
        std::fill_n(&doneAt(left, y), right - left + 1, true);
        FillSpan(left, right, y);
        for (const int row : {y - 1, y + 1}) {
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool wasInRun = inRun;
                inRun = open(x, row);
                if (inRun && !wasInRun) seeds.push_back({x, row});
            }
        }
    }
}

}  // namespace vlm::platform
