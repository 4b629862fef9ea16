#include "engine/core/Log.h"

int main() {
    engine::Log::Info("Rushline");
    return 0;
}
