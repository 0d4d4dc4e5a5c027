// The plate over the top edge of the reels while a feature plays its results one after another
// (a respin series, a single respin, a slide): what it is and the win it has reached so far.
#pragma once

#include <string>

#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"

class RunningTotal : public engine::Sprite {
public:
    static constexpr const char* kFont = "fonts/Bebas_Neue.ttf";
    static constexpr float kFontSize = 26.0f;
    static constexpr float kMargin = 14.0f;

    static RunningTotal* create();
    bool init() override;

    void show(const std::string& feature, long long total);
    const std::string& getText() const { return m_text; }
    static std::string textOf(const std::string& feature, long long total);

private:
    engine::Label* m_label = nullptr;  // child
    std::string m_text;
};
