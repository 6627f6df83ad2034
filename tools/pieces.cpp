// The pieces that lie on the board: four turned pawns seen from above and the wooden wall
// plank, horizontal and vertical. Each pixel is supersampled, so edges stay clean.
#include "artwork.h"

namespace brevanta::artwork {
namespace {

constexpr int kPawnWidth = 52;
constexpr int kPawnHeight = 53;
constexpr float kPawnRadius = 20.0f;

struct PawnFinish {
    Rgb base;
    Rgb grain;
    float grainContrast;
    float gloss;
    float shininess;
    std::uint32_t seed;
};

PawnFinish finishFor(PawnColour colour)
{
    switch (colour) {
    case PawnColour::Light:
        return { { 0.89f, 0.76f, 0.56f }, { 0.74f, 0.57f, 0.37f }, 0.55f, 0.28f, 28.0f, 0x11 };
    case PawnColour::Red:
        return { { 0.78f, 0.09f, 0.07f }, { 0.6f, 0.05f, 0.04f }, 0.15f, 0.6f, 70.0f, 0x12 };
    case PawnColour::Yellow:
        return { { 0.97f, 0.78f, 0.13f }, { 0.86f, 0.63f, 0.08f }, 0.15f, 0.55f, 70.0f, 0x13 };
    case PawnColour::Orange:
        return { { 0.76f, 0.38f, 0.13f }, { 0.55f, 0.24f, 0.07f }, 0.5f, 0.4f, 45.0f, 0x14 };
    }
    return {};
}

// Height of the turned pawn at a distance r from its axis: a rounded foot, a flared body and
// a ball on top, with a narrow neck between body and ball.
float pawnProfile(float r)
{
    if (r >= kPawnRadius)
        return 0.0f;
    if (r >= 16.5f)
        return 4.0f * quarterRound((kPawnRadius - r) / 3.5f);
    if (r >= 15.0f)
        return 4.0f - 0.6f * std::sin((r - 15.0f) / 1.5f * 3.14159265f);
    if (r >= 8.6f) {
        const float t = (15.0f - r) / 6.4f;
        return 4.0f + 7.0f * std::pow(t, 1.6f);
    }
    if (r >= 7.6f)
        return 11.0f - 0.8f * std::sin((8.6f - r) * 3.14159265f);
    return 11.0f + std::sqrt(std::max(0.0f, 7.6f * 7.6f - r * r)) * 1.05f;
}

struct Sample {
    Rgb colour;
    float coverage = 0;
};

Sample pawnSample(float x, float y, const PawnFinish& finish, const WoodGrain& wood)
{
    const float cx = kPawnWidth * 0.5f;
    const float cy = kPawnHeight * 0.5f;
    const float dx = x - cx;
    const float dy = y - cy;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r >= kPawnRadius)
        return {};

    constexpr float e = 0.08f;
    const float slope = (pawnProfile(r + e) - pawnProfile(std::max(0.0f, r - e))) / (2.0f * e);
    const float inv = r > 1e-4f ? 1.0f / r : 0.0f;
    const Vec3 normal = normalized({ -slope * dx * inv, -slope * dy * inv, 1.0f });
    const Vec3 light = lightDirection();

    // Side grain shows as gently bowed stripes across the top of a turned piece.
    const Rgb timber = wood.at(dx * 0.94f + dy * 0.34f, dy * 0.94f - dx * 0.34f + 0.004f * r * r);
    const float grainAmount = (timber.r - wood.earlywood.r) / (wood.latewood.r - wood.earlywood.r);
    const Rgb body = mix(finish.base, finish.grain, clamp01(grainAmount) * finish.grainContrast);

    const float diffuse = std::max(0.0f, dot(normal, light));
    const float neck = 1.0f - 0.35f * (1.0f - smoothstep(0.0f, 1.2f, std::abs(r - 8.1f)));
    const float foot = 1.0f - 0.25f * smoothstep(18.5f, 20.0f, r);
    const float shade = neck * foot * (0.34f + 0.9f * diffuse);
    const Vec3 half = normalized({ light.x, light.y, light.z + 1.0f });
    const float nh = std::max(0.0f, dot(normal, half));
    const float highlight
        = finish.gloss * std::pow(nh, finish.shininess) + 0.05f * std::pow(nh, 6.0f);
    // Lacquer catches the pale sky of the window at grazing angles.
    const float rim = 0.12f * finish.gloss * std::pow(1.0f - normal.z, 2.0f);
    const Rgb c = body * shade + Rgb { 1.0f, 0.97f, 0.92f } * (highlight + rim);
    return { c, 1.0f };
}

// Shadow under a piece, as opacity of black.
float pawnShadow(float x, float y)
{
    const Vec3 light = lightDirection();
    const float cx = kPawnWidth * 0.5f - light.x * 3.2f;
    const float cy = kPawnHeight * 0.5f - light.y * 3.2f;
    const float r = std::hypot(x - cx, y - cy);
    return 0.5f * (1.0f - smoothstep(kPawnRadius - 4.0f, kPawnRadius + 3.5f, r));
}

// Over-composites a premultiplied piece onto black shadow and returns an unpremultiplied pixel.
QRgb compose(Rgb premultiplied, float coverage, float shadow)
{
    const float alpha = coverage + shadow * (1.0f - coverage);
    if (alpha < 0.5f / 255.0f)
        return qRgba(0, 0, 0, 0);
    return toRgba(premultiplied * (1.0f / alpha), alpha);
}

// The wall plank: a rounded-edged board with a margin of a few pixels around it.
constexpr int kPlankLength = 337;
constexpr int kPlankThickness = 42;
constexpr float kPlankMargin = 4.0f;
constexpr float kPlankBevel = 7.0f;
constexpr float kPlankHeight = 6.0f;

struct PlankGeometry {
    float width;
    float height;
    bool vertical;
};

float plankDistance(float x, float y, const PlankGeometry& g)
{
    return roundedRectDistance(
        x, y, kPlankMargin, kPlankMargin, g.width - kPlankMargin, g.height - kPlankMargin, 3.0f);
}

float plankHeightAt(float x, float y, const PlankGeometry& g)
{
    return kPlankHeight * quarterRound(-plankDistance(x, y, g) / kPlankBevel);
}

const WoodGrain& wallWood()
{
    static const WoodGrain wood = [] {
        WoodGrain w;
        w.earlywood = { 0.9f, 0.7f, 0.45f };
        w.latewood = { 0.58f, 0.37f, 0.18f };
        w.ringPeriod = 60;
        w.warpAmount = 55;
        w.warpLength = 1500;
        w.warpWidth = 300;
        w.lateContrast = 0.8f;
        w.streakContrast = 0.35f;
        w.fibreContrast = 0.09f;
        w.poreContrast = 0.08f;
        w.tintVariation = 0.06f;
        w.scale = 0.16f;
        w.seed = 0x3a11;
        return w;
    }();
    return wood;
}

Sample plankSample(float x, float y, const PlankGeometry& g)
{
    if (plankDistance(x, y, g) >= 0.0f)
        return {};
    const float along = g.vertical ? y : x;
    const float across = g.vertical ? g.width - x : y;
    constexpr float e = 0.2f;
    const float gx = (plankHeightAt(x + e, y, g) - plankHeightAt(x - e, y, g)) / (2.0f * e);
    const float gy = (plankHeightAt(x, y + e, g) - plankHeightAt(x, y - e, g)) / (2.0f * e);
    const Vec3 normal = normalized({ -gx, -gy, 1.0f });
    const Vec3 light = lightDirection();
    Rgb timber = wallWood().at(along + 40.0f, across + 3.0f);
    // The sawn ends show end grain, which soaks up more finish and reads darker.
    const float length = g.vertical ? g.height : g.width;
    const float toEnd = std::min(along, length - along) - kPlankMargin;
    timber = timber * (1.0f - 0.18f * (1.0f - smoothstep(0.0f, kPlankBevel, toEnd)));
    const float diffuse = std::max(0.0f, dot(normal, light)) / light.z;
    const float shade = 0.22f + 0.78f * diffuse;
    const Vec3 half = normalized({ light.x, light.y, light.z + 1.0f });
    const float highlight = 0.18f * std::pow(std::max(0.0f, dot(normal, half)), 40.0f);
    return { timber * shade + Rgb { 1.0f, 0.97f, 0.9f } * highlight, 1.0f };
}

float plankShadow(float x, float y, const PlankGeometry& g)
{
    const Vec3 light = lightDirection();
    const float d = plankDistance(x + light.x * 2.2f, y + light.y * 2.2f, g);
    return 0.45f * (1.0f - smoothstep(-1.5f, 2.8f, d));
}

// Paints a piece of the given size at `scale` pixels to each of its units: the sample and shadow
// functions take the piece's own coordinates, so a scale of 2 paints the same piece with twice
// the pixels across, for screens of twice the density.
template <typename SampleFn, typename ShadowFn>
QImage supersample(int width, int height, int scale, int grid, SampleFn sample, ShadowFn shadow)
{
    QImage image(width * scale, height * scale, QImage::Format_ARGB32);
    const float unit = static_cast<float>(scale);
    const float step = 1.0f / static_cast<float>(grid);
    const float weight = step * step;
    for (int py = 0; py < image.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = 0; px < image.width(); ++px) {
            Rgb sum;
            float coverage = 0;
            for (int sy = 0; sy < grid; ++sy) {
                for (int sx = 0; sx < grid; ++sx) {
                    const float x
                        = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) * step) / unit;
                    const float y
                        = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) * step) / unit;
                    const Sample s = sample(x, y);
                    sum = sum + s.colour * (s.coverage * weight);
                    coverage += s.coverage * weight;
                }
            }
            const float cx = (static_cast<float>(px) + 0.5f) / unit;
            const float cy = (static_cast<float>(py) + 0.5f) / unit;
            line[px] = compose(sum, coverage, shadow(cx, cy));
        }
    }
    return image;
}

} // namespace

QImage paintPawn(PawnColour colour, int scale)
{
    const PawnFinish finish = finishFor(colour);
    WoodGrain wood;
    wood.earlywood = { 1.0f, 1.0f, 1.0f };
    wood.latewood = { 0.0f, 0.0f, 0.0f };
    wood.ringPeriod = 28;
    wood.warpAmount = 18;
    wood.warpLength = 400;
    wood.warpWidth = 120;
    wood.lateContrast = 1.0f;
    wood.fibreContrast = 0.0f;
    wood.poreContrast = 0.0f;
    wood.tintVariation = 0.0f;
    wood.scale = 0.12f;
    wood.seed = finish.seed;
    return supersample(
        kPawnWidth, kPawnHeight, scale, 6,
        [&](float x, float y) { return pawnSample(x, y, finish, wood); }, pawnShadow);
}

QImage paintWall(bool vertical)
{
    const PlankGeometry g { static_cast<float>(vertical ? kPlankThickness : kPlankLength),
        static_cast<float>(vertical ? kPlankLength : kPlankThickness), vertical };
    return supersample(
        static_cast<int>(g.width), static_cast<int>(g.height), 1, 4,
        [&](float x, float y) { return plankSample(x, y, g); },
        [&](float x, float y) { return plankShadow(x, y, g); });
}

} // namespace brevanta::artwork
