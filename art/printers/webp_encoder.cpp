// Timestamps are summed in seconds and rounded once each, so frames of 16/70 s do not drift.
#include "art/printers/webp_encoder.h"

#include <cmath>

namespace kolvare {

WebpEncoder::WebpEncoder(int width, int height, Looping looping, const ByteSink& sink)
    : sink_(sink) {
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_) ||
      !WebPPictureInit(&picture_)) {
    failed_ = true;
    return;
  }
  options.anim_params.loop_count = looping == Looping::Forever ? 0 : 1;
  options.allow_mixed = 0;
  config_.lossless = 1;
  config_.method = 0;  // the fastest: flat text-mode colour packs well at any effort
  config_.quality = 10;
  picture_.use_argb = 1;
  picture_.width = width;
  picture_.height = height;
  encoder_ = WebPAnimEncoderNew(width, height, &options);
  failed_ = encoder_ == nullptr || !WebPPictureAlloc(&picture_);
}

WebpEncoder::~WebpEncoder() {
  WebPPictureFree(&picture_);
  if (encoder_ != nullptr) WebPAnimEncoderDelete(encoder_);
}

bool WebpEncoder::Add(const AnimationCanvas& canvas, const PixelBox&, FrameTime time) {
  if (failed_) return false;
  failed_ = !WebPPictureImportRGB(&picture_, canvas.rgb.data(), canvas.width * 3) ||
            !WebPAnimEncoderAdd(encoder_, &picture_, timestamp_, &config_);
  seconds_ += static_cast<double>(time.numerator) / time.denominator;
  timestamp_ = static_cast<int>(std::lround(seconds_ * 1000));
  return !failed_;
}

bool WebpEncoder::Finish() {
  if (failed_) return false;
  WebPData data;
  WebPDataInit(&data);
  const bool made = WebPAnimEncoderAdd(encoder_, nullptr, timestamp_, nullptr) &&
                    WebPAnimEncoderAssemble(encoder_, &data);
  const bool written = made && sink_({reinterpret_cast<const char*>(data.bytes), data.size});
  WebPDataClear(&data);
  return written;
}

}  // namespace kolvare
