// A label whose text changes every frame (a count-up, a clock, a ticker): the cost of one
// change, from setString to the picture ready for the renderer, plain and with a shadow.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/graphics/Label.h"

using namespace engine;

namespace {

// What a count-up shows frame after frame: up to 16 characters, digits and separators.
std::vector<std::string> countUpTexts() {
    std::vector<std::string> texts;
    for (long long value = 1'234'567'890'123LL; texts.size() < 600; value += 7'919'113) {
        std::string digits = std::to_string(value);
        std::string grouped;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) {
                grouped += ',';
            }
            grouped += digits[i];
        }
        grouped.resize(16);  // "1,234,567,890,12"
        texts.push_back(grouped);
    }
    return texts;
}

void changedLabel(benchmark::State& state, const char* font, float size, bool shadowed) {
    setLogToStderr(false);
    FileUtils::shared().addSearchPath(LANTERNA_ASSET_DIR);
    const std::vector<std::string> texts = countUpTexts();
    RefPtr<Label> label(Label::create(texts.front(), font, size));
    if (shadowed) {
        label->enableShadow({2, -2}, 0.75f, 2.0f);
    }
    if (!label->getTexture()) {
        state.SkipWithError("no font");
        return;
    }
    std::size_t next = 1;
    for (auto _ : state) {
        label->setString(texts[next]);
        benchmark::DoNotOptimize(label->getTexture());
        AutoreleasePool::shared().drain();  // as at the end of every frame
        next = next + 1 == texts.size() ? 0 : next + 1;
    }
    state.SetLabel(std::to_string(texts.front().size()) + " characters");
}

}  // namespace

BENCHMARK_CAPTURE(changedLabel, numbers_plain, "fonts/HIGHSPEED.ttf", 36.0f, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(changedLabel, numbers_shadowed, "fonts/HIGHSPEED.ttf", 36.0f, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(changedLabel, arial_plain, "Arial", 24.0f, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(changedLabel, arial_shadowed, "Arial", 24.0f, true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
