#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "AssetJobs.h"
#include "AssetReaders.h"
#include "MachineCatalogue.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;

// Only builds the path and creates nothing. The process id keeps test programs running at the same
// time out of each other's folders, and the name separates the folders within one run.
fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() / ("assetgen_" + name + "_" + std::to_string(::getpid()));
}

class Generation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = new fs::path(scratch("full"));
        // Process ids are reused, so a folder left by an aborted run could otherwise pass for
        // fresh output.
        fs::remove_all(*root);
        const OutputDir out(*root);
        const auto started = std::chrono::steady_clock::now();
        // With an empty job list the generator makes the full set that the later tests look names
        // up in.
        ASSERT_TRUE(generateAssets({out, key()}, {}));
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        for (const auto& entry : fs::recursive_directory_iterator(*root)) {
            if (entry.path().extension() == ".plist") {
                // The key is the path below the root, such as "ui/classic/classic.plist", the same
                // string the tests build from a machine's key.
                sheets.emplace(fs::relative(entry.path(), *root).string(), testing::readFrameList(entry.path()));
            }
        }
    }
    static void TearDownTestSuite() {
        fs::remove_all(*root);
        delete root;
        sheets.clear();
    }
    // Parsed on first use and kept for the life of the program, so the address that texture()
    // passes on stays valid.
    static const TextureKey& key() {
        static const TextureKey k = *parseTextureKey(kDefaultTextureKey);
        return k;
    }
    // A frame list names its texture relative to its own folder, hence the parent path. The key is
    // passed for plain archives as well as protected ones, so callers need not know which kind
    // they ask for. A name that is not in the map makes at() throw.
    static testing::PvrTexture texture(const std::string& plistName) {
        const fs::path plist = *root / plistName;
        const auto archive = readBytes(plist.parent_path() / sheets.at(plistName).textureFileName);
        return testing::readPvr(*testing::openCcz(archive, &key()));
    }

    static fs::path* root;
    static double seconds;
    static std::map<std::string, testing::FrameListFile> sheets;
};

fs::path* Generation::root = nullptr;
double Generation::seconds = 0;
std::map<std::string, testing::FrameListFile> Generation::sheets;

// Frame names from all sheets go into one set, so this proves that a frame exists somewhere, not
// that it sits in a particular sheet.
TEST_F(Generation, CoversEveryNameTheGameLoads) {
    std::set<std::string> frames;
    for (const auto& [name, list] : sheets) {
        for (const auto& [frame, rect] : list.frames) {
            frames.insert(frame);
        }
    }
    std::ifstream expected(ASSETGEN_EXPECTED_NAMES);
    std::string kind, name;
    int checked = 0;
    // The list is read as pairs of words split at white space, so a listed name cannot contain a
    // blank. A kind other than "file" is looked up as a frame.
    while (expected >> kind >> name) {
        if (kind == "file") {
            EXPECT_TRUE(fs::is_regular_file(*root / name)) << "missing file " << name;
        } else {
            EXPECT_TRUE(frames.count(name)) << "missing frame " << name;
        }
        ++checked;
    }
    // An unreadable or cut-off list would end the loop early with nothing missing; the minimum
    // count turns that into a failure.
    EXPECT_GT(checked, 500);
    std::printf("full generation took %.1f s\n", seconds);
}

TEST_F(Generation, EveryFrameListHasItsTextureAndFramesInsideIt) {
    std::set<std::string> machineSheets;
    for (const MachineArt& m : machineCatalogue()) {
        // These strings must have the same form as the keys of the sheets map, as the count()
        // below decides by them which magic to expect.
        machineSheets.insert("ui/" + m.key + "/" + m.key + ".plist");
    }
    for (const auto& [name, list] : sheets) {
        EXPECT_EQ(list.format, 2) << name;
        const fs::path archivePath = (*root / name).parent_path() / list.textureFileName;
        const auto header = testing::readCczHeader(readBytes(archivePath));
        // The machines' atlases are the protected ones.
        EXPECT_EQ(header.magic, machineSheets.count(name) ? "CCZp" : "CCZ!") << name;
        const auto t = texture(name);
        EXPECT_EQ(list.size, "{" + std::to_string(t.width) + "," + std::to_string(t.height) + "}") << name;
        // Four bytes per pixel with no row padding, which the pixel index arithmetic in the other
        // tests relies on.
        EXPECT_EQ(t.pixels.size(), static_cast<size_t>(t.width) * t.height * 4) << name;
        for (const auto& [frame, r] : list.frames) {
            // The right and bottom edges are exclusive: a frame 64 wide at x = 64 just fits a
            // texture 128 wide.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= static_cast<int>(t.width) &&
                        r.y + r.h <= static_cast<int>(t.height))
                << name << " " << frame;
        }
    }
}

// The lists of the captions lettered into pictures: each line names a picture that exists, and
// the captions on the machine's panel and selector, which the game scene draws at down to 0.78
// of their size, are lettered large enough to reach 18 points there.
TEST_F(Generation, CaptionListsNameTheirPicturesAndTheMachinesCaptionsAreLargeEnough) {
    constexpr double kSmallestMachineScale = 0.78;
    std::map<std::string, std::set<std::string>> machineCaptions;  // texture -> texts
    int lines = 0;
    for (const auto& entry : fs::recursive_directory_iterator(*root)) {
        if (entry.path().extension() != ".captions") {
            continue;
        }
        const std::string list = fs::relative(entry.path(), *root).string();
        const std::string stem = list.substr(0, list.size() - std::string(".captions").size());
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            ++lines;
            std::stringstream fields(line);
            std::string texture, frame, size, text;
            ASSERT_TRUE(std::getline(fields, texture, '\t') && std::getline(fields, frame, '\t') &&
                        std::getline(fields, size, '\t') && std::getline(fields, text))
                << list << ": " << line;
            EXPECT_FALSE(text.empty()) << list << ": " << line;
            if (frame.empty()) {
                EXPECT_TRUE(fs::is_regular_file(*root / texture)) << list << ": " << line;
                continue;
            }
            EXPECT_EQ(texture, stem + ".pvr.ccz") << list;
            ASSERT_TRUE(sheets.count(stem + ".plist")) << list;
            EXPECT_TRUE(sheets.at(stem + ".plist").frames.count(frame)) << list << ": " << line;
            if (frame == "slots_bg.png" || frame == "slots_sel_bg.png" || frame.ends_with("_cabinet.png")) {
                machineCaptions[texture].insert(text);
                EXPECT_GE(std::stod(size) * kSmallestMachineScale, 18.0) << list << ": " << line;
            }
        }
    }
    EXPECT_GT(lines, 100);
    EXPECT_EQ(machineCaptions.at("ui/slotsmachine.pvr.ccz"),
              (std::set<std::string>{"MACHINE", "CREDITS", "TOTAL BET", "WIN", "BET", "OK", "SPIN"}));
    for (const MachineArt& m : machineCatalogue()) {
        const std::set<std::string>& texts = machineCaptions.at("ui/" + m.key + "/" + m.key + ".pvr.ccz");
        for (const char* text : {"BET", "OK", "SPIN"}) {
            EXPECT_TRUE(texts.count(text)) << m.key << " lacks " << text;
        }
    }
}

TEST_F(Generation, SymbolsAreDrawnAndTheirLitPicturesBrighter) {
    for (const MachineArt& m : machineCatalogue()) {
        const std::string plist = "ui/" + m.key + "/" + m.key + ".plist";
        const auto t = texture(plist);
        const auto& frames = sheets.at(plist).frames;
        // Picture ids start at 1 and run up to and including the count.
        for (int id = 1; id <= m.pictureCount(); ++id) {
            const std::string stem = m.key + "_item_" + std::to_string(id);
            const auto plain = testing::measureFrame(t, frames.at(stem + ".png"));
            const auto lit = testing::measureFrame(t, frames.at(stem + "_2.png"));
            // The blank already covers its whole cell, so its lit picture cannot gain coverage and
            // only has to be brighter.
            if (id == m.blankId) {
                EXPECT_GT(plain.coverage, 0.99) << stem << ": the blank is the opaque cell";
                EXPECT_GT(lit.brightness, plain.brightness) << stem;
                continue;
            }
            EXPECT_GT(plain.coverage, 0.1) << stem << " is nearly empty";
            EXPECT_LT(plain.coverage, 0.95) << stem << " should stand free on the cell";
            // The lit picture must be brighter by a clear margin: a plain brightness of 50 needs
            // more than 65.
            EXPECT_GT(lit.brightness, plain.brightness * 1.3) << stem;
            EXPECT_GT(lit.coverage, plain.coverage) << stem << ": the lit picture glows";
        }
    }
}

TEST_F(Generation, SymbolsShowTheirColours) {
    struct Case {
        const char* machine;
        int id;
        int dominant;  // channel that must lead: 0 red, 1 green, 2 blue; 3 yellow (red and green over blue)
    };
    for (const Case& c : {Case{"classic", 1, 0}, Case{"fruit", 4, 3}, Case{"clover", 1, 1}, Case{"diamond", 7, 0},
                          Case{"chip", 2, 2}, Case{"money", 6, 1}, Case{"flash", 1, 3}}) {
        const std::string plist = std::string("ui/") + c.machine + "/" + c.machine + ".plist";
        const auto t = texture(plist);
        const auto r = sheets.at(plist).frames.at(std::string(c.machine) + "_item_" + std::to_string(c.id) + ".png");
        double sum[3] = {0, 0, 0};
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                // Rows follow each other without gaps, so in a texture 256 wide the pixel at x =
                // 3, y = 2 starts at byte (2 * 256 + 3) * 4 = 2060.
                const std::uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
                // Alpha, the fourth byte, is left out of the sums.
                for (int k = 0; k < 3; ++k) {
                    sum[k] += p[k];
                }
            }
        }
        const std::string what = std::string(c.machine) + " symbol " + std::to_string(c.id);
        if (c.dominant == 3) {
            // Yellow needs both red and green well above blue, so the weaker of the two is tested:
            // sums of 900, 800 and 500 pass, because 800 exceeds 750.
            EXPECT_GT(std::min(sum[0], sum[1]), 1.5 * sum[2]) << what;
        } else {
            for (int k = 0; k < 3; ++k) {
                if (k != c.dominant) {
                    EXPECT_GT(sum[c.dominant], 1.2 * sum[k]) << what << " channel " << k;
                }
            }
        }
    }
}

TEST_F(Generation, SymbolsOfAMachineDifferFromEachOther) {
    for (const MachineArt& m : machineCatalogue()) {
        const std::string plist = "ui/" + m.key + "/" + m.key + ".plist";
        const auto t = texture(plist);
        std::set<std::pair<long, long>> signatures;
        for (int id = 1; id <= m.pictureCount(); ++id) {
            const auto s = testing::measureFrame(t, sheets.at(plist).frames.at(m.key + "_item_" + std::to_string(id) + ".png"));
            // Brightness is rounded to tenths and coverage to thousandths, so 81.24 and 81.16 both
            // become 812. Two symbols count as alike only when both numbers agree; insert() then
            // reports false.
            EXPECT_TRUE(signatures.insert({std::lround(s.brightness * 10), std::lround(s.coverage * 1000)}).second)
                << m.key << " symbol " << id << " looks like another";
        }
    }
}

TEST_F(Generation, PicturesAndSoundsAreRealFiles) {
    const std::vector<std::uint8_t> pngSignature = {0x89, 'P', 'N', 'G'};
    for (const char* png : {"ui/logo.png", "ui/loading.png", "ui/about_us_dialog.png", "ui/facebook_connect_btn.png",
                            "ui/classic/classic_paytable.png"}) {
        const auto bytes = readBytes(*root / png);
        EXPECT_TRUE(std::equal(pngSignature.begin(), pngSignature.end(), bytes.begin())) << png;
    }
    for (const char* jpg : {"ui/bg.jpg", "ui/avatar_default.jpg"}) {
        const auto bytes = readBytes(*root / jpg);
        ASSERT_GT(bytes.size(), 1000u) << jpg;
        // FF D8 is the marker that starts a JPEG stream. The size check above must stay fatal, as
        // it keeps these two reads in range.
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xD8);
    }
    for (const auto& entry : fs::recursive_directory_iterator(*root)) {
        if (entry.path().extension() != ".mp3") {
            continue;
        }
        const auto bytes = readBytes(entry.path());
        ASSERT_GT(bytes.size(), 400u) << entry.path();
        EXPECT_EQ(bytes[0], 0xFF) << entry.path();
        // A frame starts with eleven set bits: the whole first byte and the top three bits of the
        // second. The mask ignores the version and layer bits below them, so FB passes as E0.
        EXPECT_EQ(bytes[1] & 0xE0, 0xE0) << entry.path() << ": no MPEG frame sync";
        const auto sound = testing::decodeMp3(bytes);
        EXPECT_TRUE(sound.ok) << entry.path();
        // 44100 / 50 is 882 samples, or 20 ms at 44.1 kHz.
        EXPECT_GT(sound.samples, 44100u / 50) << entry.path();
        EXPECT_GT(sound.rms, 1000) << entry.path() << " is nearly silent";
    }
    const auto loop = testing::decodeMp3(readBytes(*root / "sound/bgm.mp3"));
    EXPECT_NEAR(loop.samples / 44100.0, 16.7, 0.2);
    // The loop carries an info tag (frame count, encoder delay) and lasts long enough to loop.
    const auto bgm = readBytes(*root / "sound/bgm.mp3");
    // The loop above has already required more than 400 bytes of each .mp3 file, this one
    // included, so the range stays inside the data.
    const std::string head(bgm.begin(), bgm.begin() + 400);
    const size_t info = head.find("Info");
    ASSERT_NE(info, std::string::npos);
    // The tag's four letters and four bytes of flags come before the frame count, which is stored
    // high byte first. Bytes 00 00 02 80 give 640 frames, and 640 * 1152 / 44100 is about 16.7 s.
    // The first byte is cast so that its shift by 24 is done unsigned.
    const std::uint32_t frames = static_cast<std::uint32_t>(bgm[info + 8]) << 24 | bgm[info + 9] << 16 |
                                 bgm[info + 10] << 8 | bgm[info + 11];
    EXPECT_GT(frames * 1152.0 / 44100.0, 15.0);
}

TEST_F(Generation, SameOutputOnEveryRun) {
    const fs::path again = scratch("again");
    fs::remove_all(again);
    const OutputDir out(again);
    // Naming a few jobs keeps the second run short. The comparison therefore walks the new folder
    // and looks for each file in the full one; the other way round, files of jobs not run here
    // would count as missing.
    ASSERT_TRUE(generateAssets({out, key()}, {"fonts", "sounds", "pictures", "dialog", "classic", "dice"}));
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        if (entry.is_regular_file()) {
            const fs::path name = fs::relative(entry.path(), again);
            EXPECT_EQ(readBytes(entry.path()), readBytes(*root / name)) << name;
            ++compared;
        }
    }
    // Without a minimum, a run that wrote nothing would pass.
    EXPECT_GT(compared, 20);
    fs::remove_all(again);
}

// Uses no fixture, so it can be run alone without paying for the full generation.
TEST(GenerationOptions, MachineAtlasesUseTheGivenKeyAndUnknownJobsAreRefused) {
    const fs::path dir = scratch("keyed");
    fs::remove_all(dir);
    const OutputDir out(dir);
    const TextureKey custom = *parseTextureKey("01020304,05060708,090a0b0c,0d0e0f10");
    EXPECT_FALSE(generateAssets({out, custom}, {"no_such_job"}));
    // The folder is still absent although an OutputDir was made for it, so the unknown job was
    // refused before anything was written.
    EXPECT_FALSE(fs::exists(dir));
    ASSERT_TRUE(generateAssets({out, custom}, {"sicbo"}));
    const auto archive = readBytes(dir / "ui/sicbo/sicbo.pvr.ccz");
    EXPECT_TRUE(testing::openCcz(archive, &custom));
    const TextureKey standard = *parseTextureKey(kDefaultTextureKey);
    // The default key must fail here: were the given key ignored in favour of the default, the
    // archive would open with it.
    EXPECT_FALSE(testing::openCcz(archive, &standard));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace assetgen
