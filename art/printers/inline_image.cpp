#include "art/printers/inline_image.h"

#include <algorithm>

namespace kolvare {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kKittyChunk = 4096;

}  // namespace

std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t index = 0; index < 3; ++index) {
      const auto byte = index < count ? static_cast<std::uint8_t>(bytes[at + index]) : 0u;
      group = group << 8 | byte;
    }
    for (std::size_t index = 0; index < 4; ++index) {
      out += index <= count ? kAlphabet[group >> (18 - 6 * index) & 0x3F] : '=';
    }
  }
  return out;
}

std::string KittyImage(std::string_view png) {
  const std::string encoded = Base64(png);
  std::string out;
  for (std::size_t at = 0; at < encoded.size() || at == 0; at += kKittyChunk) {
    const bool last = at + kKittyChunk >= encoded.size();
    out += at == 0 ? "\x1b_Ga=T,f=100,q=2," : "\x1b_G";
    out += last ? "m=0;" : "m=1;";
    out.append(encoded, at, kKittyChunk);
    out += "\x1b\\";
  }
  return out;
}

std::string ItermImage(std::string_view png, int width, int height) {
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(width) + "px;height=" + std::to_string(height) +
         "px;preserveAspectRatio=0:" + Base64(png) + "\a";
}

}  // namespace kolvare
