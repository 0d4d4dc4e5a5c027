/*
 * Turns one channel of float samples into a complete MP3 stream held in memory. The steps depend
 * on their order: settings first, then encoding, then the flush that empties the encoder, and last
 * the info tag written over the start of the stream. Any step that reports an error throws, and
 * the encoder handle is closed on every way out.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* l) const { lame_close(l); }
};

}  // namespace

std::vector<std::uint8_t> encodeMp3(const std::vector<float>& samples, int sampleRate, int kbps) {
    const std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        throw std::runtime_error("cannot start the MP3 encoder");
    }
    lame_set_in_samplerate(lame.get(), sampleRate);
    // Set equal to the input rate; otherwise LAME may choose a lower rate and resample.
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), kbps);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        throw std::runtime_error("MP3 encoder settings refused");
    }
    // LAME's documented worst case is 1.25 times the samples plus 7200 bytes; the second 7200
    // leaves room for the flush. One second at 44100 Hz gets 55125 + 14400 = 69525 bytes.
    std::vector<std::uint8_t> out(samples.size() * 5 / 4 + 7200 * 2);
    const int written = lame_encode_buffer_ieee_float(lame.get(), samples.data(), nullptr,
                                                      static_cast<int>(samples.size()), out.data(),
                                                      static_cast<int>(out.size()));
    if (written < 0) {
        throw std::runtime_error("MP3 encoding failed");
    }
    const int flushed = lame_encode_flush(lame.get(), out.data() + written,
                                          static_cast<int>(out.size()) - written);
    if (flushed < 0) {
        throw std::runtime_error("MP3 encoding failed");
    }
    out.resize(static_cast<size_t>(written + flushed));
    // The first frame was reserved for the info tag; fill it in now that the stream is known.
    std::vector<std::uint8_t> tag(8192);
    // The tag can only be produced after the flush. A size of zero means there is none, and the
    // stream is left as it is.
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size()) {
        std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    }
    return out;
}

}  // namespace assetgen
