/*
 * Turns a list of anchors into the points of a line renderer, and empties the line on Clear.
 */
#include "game/weapons/RopeLine.h"

namespace game {

void RopeLine::Draw(engine::LineRenderer* line,
                    const std::vector<engine::ObjectRef<engine::Transform>>& anchors) {
    if (line == nullptr || anchors.empty()) {
        return;
    }
    std::vector<glm::vec3> points;
    points.reserve(anchors.size());
    for (const auto& anchor : anchors) {
        // A lost anchor is skipped and the line joins its neighbours: three anchors with the
        // middle one gone give two points.
        if (engine::Transform* at = anchor.get()) {
            points.push_back(at->position());
        }
    }
    line->SetUseWorldSpace(true);
    line->SetPositions(std::move(points));
}

void RopeLine::Clear(engine::LineRenderer* line) {
    if (line != nullptr) {
        line->SetPositionCount(0);
    }
}

} // namespace game
