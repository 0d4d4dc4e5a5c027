// Instant: points a sprite at another picture (a sheet frame or a picture file) when reached in
// a sequence; other targets are left alone.
#pragma once

#include <string>

#include "engine/scene/Action.h"

class ChangeImageAction : public engine::ActionInstant {
public:
    static ChangeImageAction* create(std::string name, bool fromAtlas);
    bool init(std::string name, bool fromAtlas);
    void update(float t) override;

private:
    std::string m_name;
    bool m_fromAtlas = true;
};
