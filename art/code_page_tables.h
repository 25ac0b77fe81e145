// Upper halves of the IBM code pages other than 437 that pictures name, 80h-FFh in order.
#pragma once

#include <array>

namespace kolvare {

extern const std::array<char32_t, 128> kCodePage737Upper;
extern const std::array<char32_t, 128> kCodePage775Upper;
extern const std::array<char32_t, 128> kCodePage850Upper;
extern const std::array<char32_t, 128> kCodePage852Upper;
extern const std::array<char32_t, 128> kCodePage855Upper;
extern const std::array<char32_t, 128> kCodePage857Upper;
extern const std::array<char32_t, 128> kCodePage860Upper;
extern const std::array<char32_t, 128> kCodePage861Upper;
extern const std::array<char32_t, 128> kCodePage862Upper;
extern const std::array<char32_t, 128> kCodePage863Upper;
extern const std::array<char32_t, 128> kCodePage865Upper;
extern const std::array<char32_t, 128> kCodePage866Upper;
extern const std::array<char32_t, 128> kCodePage869Upper;

}  // namespace kolvare
