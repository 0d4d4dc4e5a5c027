/*
 * Turns asset files back into plain values that tests can compare. Archive bytes go through
 * openCcz, which decrypts where needed and inflates, then through readPvr, and measureFrame judges
 * the pixels inside a rectangle taken from readFrameList. MP3 bytes take their own way through
 * decodeMp3, which yields a length and a loudness. Data shorter than its header and unreadable
 * lists throw, an archive that cannot be opened gives an empty optional, and a failed decode
 * leaves ok false.
 */
#include "AssetReaders.h"

#include <lame/lame.h>
#include <openssl/evp.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace assetgen::testing {

namespace {

// Highest byte first: 00 01 00 02 reads as 65538. The bytes are widened to unsigned before the
// shift, as a byte of 128 or more shifted by 24 would not fit a signed int. The caller makes sure
// that four bytes are there.
std::uint32_t big32(const std::vector<std::uint8_t>& b, size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// Lowest byte first: the same 00 01 00 02 reads as 33554688 here.
std::uint32_t little32(const std::vector<std::uint8_t>& b, size_t at) {
    return static_cast<std::uint32_t>(b[at + 3]) << 24 | static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 1]) << 8 | b[at];
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// "{{x,y},{w,h}}"
FrameRect parseRect(const std::string& text) {
    FrameRect r{};
    // sscanf returns how many numbers it filled, so fewer than four means a malformed text.
    // "{{10,0},{32,16}}" gives x 10, y 0, w 32, h 16.
    if (std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) != 4) {
        throw std::runtime_error("bad frame rectangle " + text);
    }
    return r;
}

}  // namespace

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty vector and no error; the size checks of the
    // readers then catch it.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CczHeader readCczHeader(const std::vector<std::uint8_t>& a) {
    if (a.size() < 16) {
        throw std::runtime_error("archive shorter than its header");
    }
    // The container stores its numbers highest byte first, unlike the PVR data inside it.
    return {std::string(a.begin(), a.begin() + 4), static_cast<std::uint16_t>(a[4] << 8 | a[5]),
            static_cast<std::uint16_t>(a[6] << 8 | a[7]), big32(a, 8), big32(a, 12)};
}

std::optional<std::vector<std::uint8_t>> openCcz(const std::vector<std::uint8_t>& archive,
                                                 const TextureKey* key) {
    const CczHeader header = readCczHeader(archive);
    // A plain archive has its zlib stream right after the 16-byte header; the protected case below
    // replaces this copy.
    std::vector<std::uint8_t> stream(archive.begin() + 16, archive.end());
    if (header.magic == "CCZp") {
        if (!key || archive.size() < 32) {
            return std::nullopt;
        }
        // In a protected archive the 16 bytes after the header are the initial counter block, so
        // the encrypted data starts at byte 32.
        const std::uint8_t* iv = archive.data() + 16;
        const std::uint8_t* cipher = archive.data() + 32;
        const int cipherSize = static_cast<int>(archive.size() - 32);
        std::vector<std::uint8_t> plain(static_cast<size_t>(cipherSize) + 16);
        const std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
        int n = 0;
        // Counter mode has no padding, so the output is as long as the input and no final call is
        // needed; the resize drops the 16 spare bytes. A wrong key raises no error here but yields
        // noise, which the inflate step below rejects.
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, key->bytes.data(), iv);
        EVP_DecryptUpdate(ctx.get(), plain.data(), &n, cipher, cipherSize);
        plain.resize(static_cast<size_t>(n));
        stream = std::move(plain);
    } else if (header.magic != "CCZ!") {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(header.length);
    // Goes in as the room available and comes out as the bytes written. Content longer than the
    // header says fails in uncompress; 90 bytes where 100 were promised inflate without error and
    // are caught by the size comparison.
    uLongf size = header.length;
    if (uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK ||
        size != header.length) {
        return std::nullopt;
    }
    return out;
}

PvrTexture readPvr(const std::vector<std::uint8_t>& d) {
    if (d.size() < 52) {
        throw std::runtime_error("PVR shorter than its header");
    }
    PvrTexture t;
    t.version = little32(d, 0);
    t.flags = little32(d, 4);
    // The format is one 64-bit value with its low half stored first. Note that the height comes
    // before the width further down.
    t.pixelFormat = static_cast<std::uint64_t>(little32(d, 12)) << 32 | little32(d, 8);
    t.colourSpace = little32(d, 16);
    t.channelType = little32(d, 20);
    t.height = little32(d, 24);
    t.width = little32(d, 28);
    t.depth = little32(d, 32);
    t.surfaces = little32(d, 36);
    t.faces = little32(d, 40);
    t.mipmaps = little32(d, 44);
    t.metadataSize = little32(d, 48);
    // The pixels start behind the metadata: with 15 bytes of it, at byte 67. Everything up to the
    // end is kept, including smaller mipmap levels if there are some.
    t.pixels.assign(d.begin() + 52 + t.metadataSize, d.end());
    return t;
}

FrameListFile readFrameList(const std::filesystem::path& path) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.string().c_str()) != tinyxml2::XML_SUCCESS) {
        throw std::runtime_error("unreadable frame list " + path.string());
    }
    FrameListFile list;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist")->FirstChildElement("dict");
    for (const tinyxml2::XMLElement* key = root->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        // A plist dictionary is a flat run of siblings in which each key is followed by its value,
        // so the value is the next element of whatever kind.
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        const std::string section = key->GetText();
        for (const tinyxml2::XMLElement* k = value->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
            const tinyxml2::XMLElement* v = k->NextSiblingElement();
            const std::string name = k->GetText();
            if (section == "frames") {
                for (const tinyxml2::XMLElement* fk = v->FirstChildElement("key"); fk; fk = fk->NextSiblingElement("key")) {
                    const tinyxml2::XMLElement* fv = fk->NextSiblingElement();
                    const std::string field = fk->GetText();
                    if (field == "frame") {
                        list.frames[name] = parseRect(fv->GetText());
                    } else if (field == "rotated") {
                        // A plist boolean is an empty element whose tag name is the value, so the
                        // name is stored and not the text.
                        list.rotated[name] = fv->Name();
                    }
                }
            } else if (section == "metadata") {
                if (name == "format") {
                    list.format = v->IntText();
                } else if (name == "textureFileName") {
                    list.textureFileName = v->GetText();
                } else if (name == "size") {
                    list.size = v->GetText();
                }
            }
        }
    }
    return list;
}

FrameStats measureFrame(const PvrTexture& texture, const FrameRect& rect) {
    double light = 0;
    int covered = 0;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            // Rows follow each other without padding, four bytes a pixel: in a texture 100 wide,
            // pixel (3, 2) starts at byte (200 + 3) * 4 = 812.
            const std::uint8_t* p = &texture.pixels[(static_cast<size_t>(y) * texture.width + x) * 4];
            // Premultiplied colour is the picture as seen over black.
            light += (p[0] + p[1] + p[2]) / 3.0;
            // An alpha of 8 or less counts as transparent, so faint edges do not raise the
            // coverage.
            covered += p[3] > 8 ? 1 : 0;
        }
    }
    // As a double, so the divisions keep their fractions: 25 covered pixels in a 10 x 10 frame
    // give 0.25. The rectangle needs an area above zero.
    const double pixels = static_cast<double>(rect.w) * rect.h;
    return {light / pixels, covered / pixels};
}

DecodedSound decodeMp3(const std::vector<std::uint8_t>& mp3) {
    struct HipDeleter {
        void operator()(hip_global_flags* h) const { hip_decode_exit(h); }
    };
    const std::unique_ptr<hip_global_flags, HipDeleter> hip(hip_decode_init());
    DecodedSound sound;
    // An MP3 frame holds at most 1152 samples per channel, so each buffer has room for 64 frames.
    std::vector<short> left(1152 * 64), right(1152 * 64);
    std::vector<unsigned char> input(mp3.begin(), mp3.end());
    double sum = 0;
    constexpr size_t kChunk = 256;  // the decoder only answers a frame or two per call
    // 600 bytes are fed as 256, 256 and 88. The "<=" gives an empty input, or one that is a
    // multiple of 256, a pass with length 0.
    for (size_t at = 0; at <= input.size(); at += kChunk) {
        // Each chunk is handed over once; the calls after it pass length 0 and only fetch further
        // samples until the decoder returns 0.
        const size_t length = at < input.size() ? std::min(kChunk, input.size() - at) : 0;
        // After the last chunk, empty calls drain what the decoder still holds.
        for (int n = hip_decode(hip.get(), input.data() + at, length, left.data(), right.data()); n != 0;
             n = hip_decode(hip.get(), input.data() + at, 0, left.data(), right.data())) {
            // A decoding error returns with ok still false, even if samples were counted before
            // it.
            if (n < 0) {
                return sound;
            }
            for (int i = 0; i < n; ++i) {
                // Loudness is measured on the left channel alone.
                sum += static_cast<double>(left[i]) * left[i];
            }
            sound.samples += static_cast<size_t>(n);
        }
    }
    sound.ok = sound.samples > 0;
    // The check avoids dividing by zero when nothing was decoded.
    sound.rms = sound.ok ? std::sqrt(sum / sound.samples) : 0;
    return sound;
}

}  // namespace assetgen::testing
