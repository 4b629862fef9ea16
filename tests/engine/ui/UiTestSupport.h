#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

// A world with one overlay canvas on a 360 x 640 screen and helpers to build interface trees
// and press the pointer.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(360, 640);
        GameObject* root = world.CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        ui = &UiSystem::Of(world);
    }
    void TearDown() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

    // A child with a rectangle: anchors, pivot, anchored position and size.
    RectTransform& Rect(const std::string& name, GameObject* parent = nullptr,
                        glm::vec2 anchorMin = {0.5f, 0.5f}, glm::vec2 anchorMax = {0.5f, 0.5f},
                        glm::vec2 position = {0.0f, 0.0f}, glm::vec2 size = {100.0f, 100.0f},
                        glm::vec2 pivot = {0.5f, 0.5f}) {
        GameObject* o = world.CreateObject(name, parent ? parent : &canvas->gameObject());
        RectTransform& rt = *o->AddComponent<RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return rt;
    }
    // A rectangle with an image, so that the pointer can hit it.
    Image& Panel(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
        RectTransform& rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return *rt.gameObject().AddComponent<Image>();
    }
    void Layout() { ui->UpdateLayout(); }

    // Pointer 0 in one frame.
    void Pointer(glm::vec2 at, bool down, bool held, bool up) {
        Layout();
        const PointerSample sample{0, at, down, held, up};
        ui->ProcessPointers(std::span<const PointerSample>(&sample, 1));
    }
    void Tap(glm::vec2 at) {
        Pointer(at, true, true, false);
        Pointer(at, false, false, true);
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 5) {
        Pointer(from, true, true, false);
        for (int i = 1; i <= steps; ++i) {
            Pointer(from + (to - from) * (static_cast<float>(i) / steps), false, true, false);
        }
        Pointer(to, false, false, true);
    }
    // The screen point of a rectangle's centre.
    glm::vec2 CentreOf(const RectTransform& rt) {
        Layout();
        const auto corners = rt.GetWorldCorners();
        return rt.WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    }

    World world;
    Canvas* canvas = nullptr;
    UiSystem* ui = nullptr;
};

} // namespace engine::testing
