// Distances are squared differences weighted 2:4:3 for red, green and blue, a cheap stand-in for
// how differently the eye sees the three.
#include "platform/console/screen_colour.h"

#include <cstdlib>

namespace kolvare {
namespace {

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int Distance(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return 2 * red * red + 4 * green * green + 3 * blue * blue;
}

// The cube level nearest to a channel value.
int CubeStep(int value) {
  int best = 0;
  for (int step = 1; step < 6; ++step)
    if (std::abs(kCubeLevels[step] - value) < std::abs(kCubeLevels[best] - value)) best = step;
  return best;
}

}  // namespace

Rgb XtermColour(int number) {
  number &= 0xFF;
  if (number < 16) {
    const int dos = kAnsiOfDos[number & 7] | (number & 8);
    return kVgaColours[static_cast<std::size_t>(dos)];
  }
  if (number < 232) {
    const int cube = number - 16;
    return {static_cast<std::uint8_t>(kCubeLevels[cube / 36]),
            static_cast<std::uint8_t>(kCubeLevels[cube / 6 % 6]),
            static_cast<std::uint8_t>(kCubeLevels[cube % 6])};
  }
  const auto grey = static_cast<std::uint8_t>(8 + 10 * (number - 232));
  return {grey, grey, grey};
}

// The best of the cube's nearest corner and the grey ramp's nearest step.
int NearestXtermColour(Rgb rgb) {
  const int cube = 16 + 36 * CubeStep(rgb.red) + 6 * CubeStep(rgb.green) + CubeStep(rgb.blue);
  const int average = (rgb.red + rgb.green + rgb.blue) / 3;
  const int greyStep = average < 8 ? 0 : average > 238 ? 23 : (average - 3) / 10;
  const int grey = 232 + greyStep;
  return Distance(XtermColour(grey), rgb) < Distance(XtermColour(cube), rgb) ? grey : cube;
}

namespace {

// Appended digit by digit: text output changes colour every few cells.
void AppendNumber(std::string& out, int value) {
  if (value >= 100) out += static_cast<char>('0' + value / 100);
  if (value >= 10) out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

void AppendSgrColour(std::string& out, ScreenColour colour, ColourPlane plane, ColourDepth depth) {
  const bool front = plane == ColourPlane::Foreground;
  if (colour.isRgb && depth == ColourDepth::TrueColour) {
    out += front ? "38;2;" : "48;2;";
    AppendNumber(out, colour.rgb.red);
    out += ';';
    AppendNumber(out, colour.rgb.green);
    out += ';';
    AppendNumber(out, colour.rgb.blue);
    return;
  }
  if (colour.isRgb && depth == ColourDepth::TwoFiftySix) {
    out += front ? "38;5;" : "48;5;";
    AppendNumber(out, NearestXtermColour(colour.rgb));
    return;
  }
  const int index = colour.isRgb ? NearestDosColour(colour.rgb) : colour.index;
  const int base = front ? (index & 8 ? 90 : 30) : (index & 8 ? 100 : 40);
  AppendNumber(out, base + kAnsiOfDos[index & 7]);
}

// The first of equally near colours wins.
int NearestDosColour(Rgb rgb) {
  int best = 0;
  int bestDistance = Distance(kVgaColours[0], rgb);
  for (int colour = 1; colour < 16; ++colour) {
    const int distance = Distance(kVgaColours[static_cast<std::size_t>(colour)], rgb);
    if (distance < bestDistance) {
      best = colour;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace kolvare
