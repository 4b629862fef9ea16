#pragma once

// The figures each benchmark binary holds against a goal, one line each at the end of its run:
//   RATIO <name> <value> <goal>      a ratio of two benchmarks measured in the same run
//   FIGURE <name> <value> <goal>     an absolute figure (its unit ends the name)
// with the goal as "<=X" or ">=X", or "-" for a figure watched without a goal of its own. `make
// bench` collects these lines from every binary and scripts/bench-table.sh prints them as one
// table, marking the figures that miss their goal.

#include <cstdio>

namespace bench {

// "at most goal" or "at least goal"
enum class Goal { AtMost, AtLeast, None };

inline void PrintGoalLine(const char* kind, const char* name, double value, Goal goal,
                          double target) {
    if (goal == Goal::None) {
        std::printf("%s %s %.3f -\n", kind, name, value);
    } else {
        std::printf("%s %s %.3f %s%.3f\n", kind, name, value,
                    goal == Goal::AtMost ? "<=" : ">=", target);
    }
    std::fflush(stdout);
}

inline void PrintRatio(const char* name, double value, Goal goal, double target = 0.0) {
    PrintGoalLine("RATIO", name, value, goal, target);
}

inline void PrintFigure(const char* name, double value, Goal goal, double target = 0.0) {
    PrintGoalLine("FIGURE", name, value, goal, target);
}

} // namespace bench
