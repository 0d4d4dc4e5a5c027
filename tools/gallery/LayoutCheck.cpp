#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Widget/CCClippingRegionNode.h"
#include "Widget/NodeBounds.h"
#include "engine/graphics/ClippingNode.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/ui/ScrollView.h"

namespace layout_check {

namespace {

using engine::Rect;

// Anti-aliased edges and rounding of half points.
constexpr float kSlack = 1.0f;

struct Drawn {
    const engine::Node* node;
    Rect rect;  // world, after clipping; for a label, where its letters lie
    bool isLabel;
    const engine::Node* box;  // the drawn parent a label sits in, or null
    std::optional<Rect> boxRect;
    // Raised by every layer that dims the whole area: what lies under a dialog's dimming is
    // not read together with the dialog.
    int sheet;
};

using node_bounds::worldRect;

Rect contentRect(const engine::Node& node) { return worldRect(node, {0, 0, node.getContentSize().width, node.getContentSize().height}); }

// Where a label's set lines lie in its box, by its alignment.
Rect textRect(const engine::Label& label) {
    const engine::Size box = label.getContentSize();
    const engine::Size text = label.getTextSize();
    float x = 0;
    if (label.getHorizontalAlignment() == engine::TextHAlignment::Center) {
        x = (box.width - text.width) / 2;
    } else if (label.getHorizontalAlignment() == engine::TextHAlignment::Right) {
        x = box.width - text.width;
    }
    float y = box.height - text.height;
    if (label.getVerticalAlignment() == engine::TextVAlignment::Center) {
        y = (box.height - text.height) / 2;
    } else if (label.getVerticalAlignment() == engine::TextVAlignment::Bottom) {
        y = 0;
    }
    return worldRect(label, {x, y, text.width, std::min(text.height, box.height)});
}

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.minX(), b.minX());
    const float minY = std::max(a.minY(), b.minY());
    const float maxX = std::min(a.maxX(), b.maxX());
    const float maxY = std::min(a.maxY(), b.maxY());
    if (maxX <= minX || maxY <= minY) {
        return std::nullopt;
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

// The part of the world a node's clip lets its children show in, if it clips.
std::optional<Rect> clipOf(const engine::Node& node) {
    if (const auto* scroll = dynamic_cast<const engine::ScrollView*>(&node)) {
        return contentRect(*scroll);
    }
    if (const auto* clipping = dynamic_cast<const engine::ClippingNode*>(&node)) {
        // An inverted stencil shows everything but its own shape.
        if (!clipping->isInverted() && clipping->getStencil()) {
            return worldRect(*clipping, clipping->getStencil()->getBoundingBox());
        }
    }
    if (const auto* region = dynamic_cast<const CCClippingRegionNode*>(&node)) {
        return worldRect(*region, region->getClippingRegion());
    }
    return std::nullopt;
}

std::string describe(const engine::Node& node, const Rect& rect) {
    std::string name;
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        name = "label \"" + label->getString().substr(0, 40) + "\"";
    } else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node); sprite && sprite->getTexture()) {
        name = "picture of " + sprite->getTexture()->name();
    } else {
        name = typeid(node).name();
    }
    char where[96];
    std::snprintf(where, sizeof where, " at (%.0f, %.0f) %.0f x %.0f", rect.minX(), rect.minY(), rect.size.width,
                  rect.size.height);
    return name + where;
}

// How much taller than in its own space the node draws, by the vertical scale of its whole chain.
float drawnScale(const engine::Node& node) {
    const engine::AffineTransform toWorld = node.getNodeToWorldTransform();
    return std::hypot(toWorld.c, toWorld.d);
}

// The captions of the pictures the running scene can show, by the frame they are drawn from.
struct ResolvedCaptions {
    std::map<const engine::SpriteFrame*, const BakedCaption*> byFrame;
    const BakedCaptions* byFile = nullptr;

    const BakedCaption* find(const engine::Sprite& sprite) const {
        if (const auto found = byFrame.find(sprite.getSpriteFrame()); found != byFrame.end()) {
            return found->second;
        }
        if (!sprite.getTexture() || !byFile) {
            return nullptr;
        }
        const auto found = byFile->find({sprite.getTexture()->name(), ""});
        return found == byFile->end() ? nullptr : &found->second;
    }
};

ResolvedCaptions resolve(const BakedCaptions& baked) {
    ResolvedCaptions resolved;
    resolved.byFile = &baked;
    for (const auto& [picture, caption] : baked) {
        const auto& [texture, frameName] = picture;
        // Sheets share frame names: only the frame of this very texture counts.
        engine::SpriteFrame* frame = frameName.empty() ? nullptr : engine::SpriteFrameCache::shared().spriteFrameByName(frameName);
        if (frame && frame->texture() && frame->texture()->name() == texture) {
            resolved.byFrame[frame] = &caption;
        }
    }
    return resolved;
}

std::optional<Fault> tooSmall(const engine::Node& node, const Rect& rect, const std::string& text, float size) {
    const float height = size * drawnScale(node);
    if (height >= kMinimumTextHeight - 0.05f) {
        return std::nullopt;
    }
    char drawn[64];
    std::snprintf(drawn, sizeof drawn, " drawn %.1f high", height);
    return Fault{FaultKind::TextTooSmall, describe(node, rect) + (text.empty() ? "" : ", its \"" + text + "\",") + drawn};
}

struct Walk {
    const Rect area;
    std::vector<Drawn> drawn;
    int sheet = 0;
};

void collect(const engine::Node& node, std::optional<Rect> clip, const engine::Node* drawnParent, Walk& walk) {
    if (!node.isVisible()) {
        return;
    }
    const engine::Node* parentForChildren = drawnParent;
    if (node_bounds::drawsPicture(node)) {
        const auto* label = dynamic_cast<const engine::Label*>(&node);
        std::optional<Rect> rect = label ? textRect(*label) : contentRect(node);
        if (dynamic_cast<const engine::ColorLayer*>(&node) && contains(*rect, walk.area)) {
            ++walk.sheet;
        }
        if (clip) {
            rect = intersection(*rect, *clip);
        }
        if (rect) {
            std::optional<Rect> boxRect;
            if (label && drawnParent == node.getParent() && drawnParent) {
                boxRect = contentRect(*drawnParent);
            }
            walk.drawn.push_back({&node, *rect, label != nullptr, label ? drawnParent : nullptr, boxRect, walk.sheet});
        }
        parentForChildren = &node;
    } else if (dynamic_cast<const engine::Label*>(&node) == nullptr) {
        parentForChildren = nullptr;
    }
    if (const std::optional<Rect> own = clipOf(node)) {
        clip = clip ? intersection(*clip, *own) : own;
        if (!clip) {
            return;
        }
    }
    for (const engine::Node* child : node.getChildren()) {
        collect(*child, clip, parentForChildren, walk);
    }
}

// A bar or strip across the whole area one way, inside it the other: it bleeds off on purpose.
bool isBand(const Rect& rect, const Rect& area) {
    const bool acrossX = rect.minX() <= area.minX() && rect.maxX() >= area.maxX();
    const bool acrossY = rect.minY() <= area.minY() && rect.maxY() >= area.maxY();
    const bool insideX = rect.minX() >= area.minX() - kSlack && rect.maxX() <= area.maxX() + kSlack;
    const bool insideY = rect.minY() >= area.minY() - kSlack && rect.maxY() <= area.maxY() + kSlack;
    return (acrossX && insideY) || (acrossY && insideX);
}

// A glowing label draws its text twice in one place, the lit picture over the plain one.
bool isLitCopy(const Drawn& a, const Drawn& b) {
    const auto& first = static_cast<const engine::Label&>(*a.node);
    const auto& second = static_cast<const engine::Label&>(*b.node);
    return first.getString() == second.getString() && contains(a.rect, b.rect) && contains(b.rect, a.rect);
}

}  // namespace

const char* nameOf(FaultKind kind) {
    switch (kind) {
        case FaultKind::PartlyOutside: return "partly outside";
        case FaultKind::TextOutgrowsBox: return "text larger than its box";
        case FaultKind::TextTooSmall: return "text too small";
        default: return "labels overlap";
    }
}

BakedCaptions readBakedCaptions(const std::string& assetDirectory) {
    BakedCaptions baked;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assetDirectory, error)) {
        if (entry.path().extension() != ".captions") {
            continue;
        }
        std::ifstream list(entry.path());
        std::string line;
        // texture, frame, size, text
        while (std::getline(list, line)) {
            std::size_t tabs[3];
            std::size_t from = 0;
            bool whole = true;
            for (std::size_t& tab : tabs) {
                tab = line.find('\t', from);
                whole = whole && tab != std::string::npos;
                from = whole ? tab + 1 : from;
            }
            if (!whole) {
                continue;
            }
            const std::pair<std::string, std::string> picture{line.substr(0, tabs[0]), line.substr(tabs[0] + 1, tabs[1] - tabs[0] - 1)};
            const BakedCaption caption{line.substr(tabs[2] + 1), std::strtof(line.c_str() + tabs[1] + 1, nullptr)};
            if (const auto known = baked.find(picture); known == baked.end() || caption.size < known->second.size) {
                baked[picture] = caption;
            }
        }
    }
    return baked;
}

std::vector<Fault> checkLayout(const engine::Node& root, const engine::Size& visible, const BakedCaptions& baked) {
    Walk walk{{0, 0, visible.width, visible.height}, {}, 0};
    collect(root, std::nullopt, nullptr, walk);
    const Rect& area = walk.area;
    const ResolvedCaptions captions = resolve(baked);
    std::vector<Fault> faults;
    std::vector<const Drawn*> labels;
    for (const Drawn& d : walk.drawn) {
        const bool onArea = intersection(d.rect, area).has_value();
        if (!onArea) {
            continue;
        }
        if (!contains(area, d.rect) && !contains(d.rect, area) && !isBand(d.rect, area)) {
            faults.push_back({FaultKind::PartlyOutside, describe(*d.node, d.rect)});
        }
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(d.node)) {
            if (const BakedCaption* caption = captions.find(*sprite)) {
                if (const std::optional<Fault> small = tooSmall(*sprite, d.rect, caption->text, caption->size)) {
                    faults.push_back(*small);
                }
            }
        }
        if (!d.isLabel) {
            continue;
        }
        labels.push_back(&d);
        const auto* label = static_cast<const engine::Label*>(d.node);
        if (const std::optional<Fault> small = tooSmall(*label, d.rect, "", label->getFontSize())) {
            faults.push_back(*small);
        }
        const engine::Size box = label->getDimensions();
        const engine::Size text = label->getTextSize();
        if ((box.width > 0 && text.width > box.width + kSlack) || (box.height > 0 && text.height > box.height + kSlack)) {
            faults.push_back({FaultKind::TextOutgrowsBox, describe(*d.node, d.rect) + " in its own box"});
        } else if (d.boxRect && (d.rect.minX() < d.boxRect->minX() - kSlack || d.rect.maxX() > d.boxRect->maxX() + kSlack)) {
            faults.push_back({FaultKind::TextOutgrowsBox, describe(*d.node, d.rect) + " in " + describe(*d.box, *d.boxRect)});
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (labels[i]->sheet != labels[j]->sheet || isLitCopy(*labels[i], *labels[j])) {
                continue;
            }
            const std::optional<Rect> both = intersection(labels[i]->rect, labels[j]->rect);
            // Line boxes carry space above and below the letters: a sliver of overlap is no fault.
            const float lower = std::min(labels[i]->rect.size.height, labels[j]->rect.size.height);
            if (both && both->size.width > 2 * kSlack && both->size.height > 0.3f * lower) {
                faults.push_back({FaultKind::LabelsOverlap,
                                  describe(*labels[i]->node, labels[i]->rect) + " and " + describe(*labels[j]->node, labels[j]->rect)});
            }
        }
    }
    return faults;
}

}  // namespace layout_check
