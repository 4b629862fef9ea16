#pragma once

#include "engine/core/Mathf.h"

#include <algorithm>

namespace game {

// A meter from 0 to its maximum: the fever's.
class FillBar {
public:
    FillBar() = default;
    explicit FillBar(float maxValue) : _maxValue(std::max(maxValue, 0.0f)) {}

    float maxValue() const { return _maxValue; }
    float value() const { return _value; }
    bool IsFilled() const { return engine::Mathf::Approximately(_value, _maxValue); }
    bool IsEmpty() const { return engine::Mathf::Approximately(_value, 0.0f); }

    // Kept within [0, max]; a value that is no number leaves the meter as it is.
    void SetValue(float value) {
        if (value == value) {
            _value = std::clamp(value, 0.0f, _maxValue);
        }
    }
    void Add(float value) { SetValue(_value + value); }
    void Remove(float value) { SetValue(_value - value); }
    void Reset() { _value = 0.0f; }

private:
    float _maxValue = 0.0f;
    float _value = 0.0f;
};

} // namespace game
