// Instant: sets the text of a text label when reached in a sequence.
#pragma once

#include <string>

#include "engine/scene/Action.h"

class SetTextAction : public engine::ActionInstant {
public:
    static SetTextAction* create(std::string text);
    bool init(std::string text);
    void update(float t) override;

private:
    std::string m_text;
};
