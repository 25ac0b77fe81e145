// Colours as the screen shows them: the 16 colours of the DOS text screen (DOS order, blue in bit
// 0, bright from 8) with their VGA values, the xterm 256-colour palette, and the nearest of each
// to a 24-bit colour, so a terminal with fewer colours shows the closest it has. The nearest of
// 256 is chosen from 16-255 only: terminals give 0-15 whatever values their theme likes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kolvare {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::array<Rgb, 16> kVgaColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// A colour on the screen: one of the 16 DOS colours, or a 24-bit colour.
struct ScreenColour {
  bool isRgb = false;
  std::uint8_t index = 0;
  Rgb rgb;
  static constexpr ScreenColour Indexed(int index) {
    return {false, static_cast<std::uint8_t>(index & 0x0F), {}};
  }
  static constexpr ScreenColour OfRgb(Rgb rgb) { return {true, 0, rgb}; }
  friend bool operator==(const ScreenColour&, const ScreenColour&) = default;
};

// How many colours a terminal or a text output can show: the 16 DOS ones, xterm's 256, or 24-bit
// colour.
enum class ColourDepth { Sixteen, TwoFiftySix, TrueColour };

// The SGR parameters ("38;2;1;2;3", "91", ...) that show `colour` as a foreground or background
// at `depth`; a 24-bit colour becomes the nearest the depth has.
enum class ColourPlane { Foreground, Background };
void AppendSgrColour(std::string& out, ScreenColour colour, ColourPlane plane, ColourDepth depth);

// Colour n (0-255) of the xterm palette; 0-15 in ANSI order.
Rgb XtermColour(int number);
// The xterm colour (16-255) nearest to `rgb`.
int NearestXtermColour(Rgb rgb);
// The DOS colour (0-15) nearest to `rgb` among the VGA's.
int NearestDosColour(Rgb rgb);

}  // namespace kolvare
