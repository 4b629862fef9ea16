#pragma once

#include "engine/core/Color.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

namespace engine {

class Reflector;

// A material as a template writes it for one slot of a renderer: the shader, the main colour
// and an optional glow. A model of several colours (a figure's suit, visor and boots) lists one
// per slot, and its parts pick a slot.
struct MaterialDescription {
    std::string shader = "Standard";
    Color color = Color::White();
    Color emission = Color::Clear(); // "_EmissionColor"; left unset while black

    void Reflect(Reflector& reflector);
    std::shared_ptr<Material> Make() const; // a new material, shared by nobody yet
};

} // namespace engine
