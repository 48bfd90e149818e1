#pragma once
// The two scenes, each drawn from hundreds of hand-tuned coordinates, and what they share.

#include <QColor>
#include <QImage>

#include <cstdint>

// A deterministic generator for the scattered details (trees, flowers, ridges).
class TRandom
{
public:
    explicit TRandom(std::uint32_t Seed) : State(Seed) {}
    // Uniform in [0, 1).
    double Next()
    {
        State = State * 1664525U + 1013904223U;
        return static_cast<double>(State >> 8) / static_cast<double>(1U << 24);
    }
    double Between(double Low, double High) { return Low + (High - Low) * Next(); }

private:
    std::uint32_t State;
};

// A picture of Width x Height with an alpha channel, filled with Fill.
inline QImage Canvas(int Width, int Height, QColor Fill)
{
    QImage Image(Width, Height, QImage::Format_ARGB32);
    Image.fill(Fill);
    return Image;
}

// The default picture: a lake among hills at sunset, 800 x 600 (LakeScene.cpp).
QImage DefaultPicture();
// The kitten of the first-run samples (KittenScene.cpp).
QImage Kitten();
