#include "apps/rushline/ContentChecks.h"

#include <exception>
#include <map>
#include <ostream>

namespace game {

namespace {

// Checks by name, run in name order so that the report reads the same every time.
std::map<std::string, ContentChecks::Check>& Registered() {
    static std::map<std::string, ContentChecks::Check> checks;
    return checks;
}

} // namespace

void ContentChecks::Add(std::string name, Check check) {
    Registered()[std::move(name)] = std::move(check);
}

void ContentChecks::Clear() {
    Registered().clear();
}

std::size_t ContentChecks::Count() {
    return Registered().size();
}

// Runs every registered check; a check that throws counts as one problem of its own.
int ContentChecks::Run(const ContentCheckContext& context, std::ostream& out) {
    if (Registered().empty()) {
        out << "content check: nothing to check\n";
        return 0;
    }
    std::size_t problems = 0;
    for (const auto& [name, check] : Registered()) {
        std::vector<std::string> found;
        try {
            found = check(context);
        } catch (const std::exception& e) {
            found = {std::string("the check failed: ") + e.what()};
        }
        for (const std::string& problem : found) {
            out << "content check: " << name << ": " << problem << "\n";
        }
        problems += found.size();
    }
    const std::size_t checks = Registered().size();
    const char* checksWord = checks == 1 ? " check" : " checks";
    if (problems == 0) {
        out << "content check: ok (" << checks << checksWord << ")\n";
        return 0;
    }
    out << "content check: " << problems << (problems == 1 ? " problem" : " problems") << " in "
        << checks << checksWord << "\n";
    return 1;
}

} // namespace game
