/*
 * Every pattern grows from one integer hash: it picks the lattice gradients of the noise, octaves
 * of that noise bend and tint the timber, and WoodGrain::at turns a point along and across the
 * grain into a colour. These functions keep no state between calls, so pixels may be computed in
 * any order and on several threads. Colours stay unclamped floats until toOpaqueRgb or toRgba
 * rounds them to bytes.
 */
#include "artwork.h"

#include <atomic>
#include <thread>
#include <vector>

namespace brevanta::artwork {

float roundedRectDistance(
    float x, float y, float left, float top, float right, float bottom, float radius)
{
    // Shrinking by the radius leaves the box of the corner arcs' centres, so the radius must not
    // exceed half the shorter side.
    const float halfWidth = (right - left) * 0.5f - radius;
    const float halfHeight = (bottom - top) * 0.5f - radius;
    const float qx = std::abs(x - (left + right) * 0.5f) - halfWidth;
    const float qy = std::abs(y - (top + bottom) * 0.5f) - halfHeight;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    // The root counts outside that inner box, the min term inside it. For a 0..20 square with
    // radius 5, the centre gives 0 - 5 - 5 = -10.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

namespace {

// Each step is reversible, so distinct inputs give distinct outputs, but zero stays zero.
std::uint32_t mixBits(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Slope and curvature vanish at 0 and 1, so neighbouring noise cells join without creases.
float fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float gradientDot(std::uint32_t bits, float dx, float dy)
{
    constexpr float d = 0.70710678f;
    switch (bits & 7U) {
    case 0:
        return dx;
    case 1:
        return -dx;
    case 2:
        return dy;
    case 3:
        return -dy;
    case 4:
        return (dx + dy) * d;
    case 5:
        return (dx - dy) * d;
    case 6:
        return (-dx + dy) * d;
    default:
        return (-dx - dy) * d;
    }
}

} // namespace

std::uint32_t hashBits(int x, int y, std::uint32_t seed)
{
    // Unsigned arithmetic lets negative coordinates and large products wrap instead of
    // overflowing.
    const std::uint32_t hx = mixBits(static_cast<std::uint32_t>(x) * 0x8da6b343U + seed);
    return mixBits(hx ^ (static_cast<std::uint32_t>(y) * 0xd8163841U + 0x9e3779b9U));
}

float hashUnit(int x, int y, std::uint32_t seed)
{
    // 24 bits fit a float exactly, so the largest result stays below 1 instead of rounding up to
    // it.
    return static_cast<float>(hashBits(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float gradientNoise(float x, float y, std::uint32_t seed)
{
    // Floor, not truncation: x = -0.3 belongs to cell -1 with dx = 0.7.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    const float n00 = gradientDot(hashBits(ix, iy, seed), dx, dy);
    const float n10 = gradientDot(hashBits(ix + 1, iy, seed), dx - 1.0f, dy);
    const float n01 = gradientDot(hashBits(ix, iy + 1, seed), dx, dy - 1.0f);
    const float n11 = gradientDot(hashBits(ix + 1, iy + 1, seed), dx - 1.0f, dy - 1.0f);
    const float u = fade(dx);
    const float v = fade(dy);
    return mixf(mixf(n00, n10, u), mixf(n01, n11, u), v) * 1.45f;
}

float fractalNoise(float x, float y, int octaves, std::uint32_t seed)
{
    float sum = 0;
    float amplitude = 0.5f;
    float norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += gradientNoise(x, y, seed + static_cast<std::uint32_t>(i) * 7919U) * amplitude;
        norm += amplitude;
        // Rotate a little between octaves so that the lattice does not show.
        const float nx = x * 1.6f - y * 1.2f;
        // Needs the old x, hence the temporaries. The step also doubles the frequency, as (1.6,
        // 1.2) has length 2.
        const float ny = x * 1.2f + y * 1.6f;
        x = nx + 13.7f;
        y = ny - 7.3f;
        amplitude *= 0.5f;
    }
    // Four octaves give a norm of 0.9375. With no octaves this would be 0 / 0, so pass at least
    // one.
    return sum / norm;
}

Rgb WoodGrain::at(float along, float across) const
{
    along /= scale;
    across /= scale;
    const float warp = fractalNoise(along / warpLength, across / warpWidth, 4, seed) * warpAmount
        + gradientNoise(along / (warpLength * 0.2f), across / (warpWidth * 0.25f), seed + 1)
            * (warpAmount * 0.08f);
    // Rings, streaks, fibre and pores all use this bent coordinate, so they curve together.
    const float bent = across + warp;

    // Growth rings: spacing wanders from year to year, and each latewood line is a thin dark
    // band that fades in slowly and stops sharply.
    const float spacing = 1.0f + 0.3f * gradientNoise(along / 6000.0f, bent / 900.0f, seed + 3);
    const float rings = bent / (ringPeriod * spacing);
    const float ringIndex = std::floor(rings);
    const float t = rings - ringIndex;
    const float pick = hashUnit(static_cast<int>(ringIndex), 17, seed);
    // Some rings are bold, many faint, and each fades in and out along its length.
    const float strength = (0.2f + 0.8f * pick * pick)
        * (0.65f + 0.35f * gradientNoise(along / 500.0f, ringIndex * 0.37f, seed + 4));
    // Zero at both ends of a ring, which hides the jump in strength where ringIndex changes. At t
    // = 0.825 it is 0.5.
    const float late = smoothstep(0.7f, 0.95f, t) * (1.0f - smoothstep(0.95f, 0.995f, t));

    // Streaks of fibre at several widths, long along the grain and narrow across it.
    const float streak = 0.45f * gradientNoise(along / 1400.0f, bent / 40.0f, seed + 5)
        + 0.33f * gradientNoise(along / 600.0f, bent / 13.0f, seed + 6)
        + 0.22f * gradientNoise(along / 220.0f, bent / 4.5f, seed + 7);
    const float fibre = gradientNoise(along / 90.0f, bent / 1.3f, seed + 11);
    const float pore
        = smoothstep(0.35f, 0.85f, gradientNoise(along / 15.0f, bent / 1.6f, seed + 13) * 1.2f);
    const float tint = fractalNoise(along / 3000.0f, across / 1200.0f, 3, seed + 21);

    const float darkness
        = clamp01(late * strength * lateContrast + 0.5f * streakContrast * (streak + 0.5f));
    const Rgb base = mix(earlywood, latewood, darkness);
    const float k
        = 1.0f + fibre * fibreContrast - pore * poreContrast * (0.5f + late) + tint * tintVariation;
    // Darker patches of the timber also run a touch redder.
    const Rgb tinted = { base.r * (1.0f + tint * tintVariation * 0.3f), base.g,
        base.b * (1.0f - tint * tintVariation * 0.5f) };
    return tinted * k;
}

namespace {

int toByte(float v)
{
    // Clamping after rounding makes overbright colours saturate at 255 rather than spill into
    // another channel.
    return std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255);
}

} // namespace

QRgb toOpaqueRgb(Rgb c)
{
    return qRgb(toByte(c.r), toByte(c.g), toByte(c.b));
}

QRgb toRgba(Rgb c, float alpha)
{
    const int a = toByte(alpha);
    // The colour is not multiplied by alpha; pixels whose alpha rounds to 0 drop it altogether.
    if (a == 0)
        return qRgba(0, 0, 0, 0);
    return qRgba(toByte(c.r), toByte(c.g), toByte(c.b), a);
}

void paintRowsInParallel(int rows, const std::function<void(int)>& paintRow)
{
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const int workers = static_cast<int>(std::min<unsigned>(cores, 32U));
    std::atomic<int> next { 0 };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            // fetch_add hands each row to exactly one worker. paintRow runs concurrently, so it
            // must not write to shared data outside its row, and an exception leaving it would end
            // the program.
            for (int y = next.fetch_add(1); y < rows; y = next.fetch_add(1))
                paintRow(y);
        });
    }
    // The workers hold references to next and paintRow, so they must finish before this returns.
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace brevanta::artwork
