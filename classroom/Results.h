#pragma once

// What the class's population does once the question is closed: its curve
// and run, each student's fate in it, and runs of the class network. Plain
// functions of the answers.

#include "classroom/Answer.h"

#include "model/ReactionCurve.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tolvane::classroom {

// What became of one student in the class's run. Steps count from 1; the
// run's level at step t is what the members' states at step t make.
struct Fate {
    bool answered = false;
    std::optional<int> joined;  // the first step the student took part
    std::optional<int> left;    // the first step after that the student did not
    bool atEnd = false;         // taking part at the run's last step
    // Never joined: how many more of the others taking part at the end would
    // have brought the student in; none when even all the others would not
    // have, 0 when the level went past the student's exit instead.
    std::optional<int> more;
};

// The class's population once the question is closed.
struct Results {
    std::vector<int> entries;        // members in the order they first answered
    std::vector<int> exits;          // NeverExits for a student who never leaves
    std::vector<std::string> names;  // their pseudonyms (empty without names)
    Curve curve {};
    std::vector<double> run;  // from the start, as the explorers show runs
    // The class network: ties between members (their numbers from 0), each
    // once, the smaller first.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ties;
};

// A network run of the class from the members a teacher picked.
struct CascadeResult {
    std::vector<double> levels;
    std::vector<std::int32_t> firstStep;  // -1: never took part
    std::vector<std::uint8_t> finalState;
};

// The population of `members` (in the order they first answered), its run
// from `start` as the explorers show runs, and the ties by pseudonym.
Results ComputeResults(const std::vector<const Answer*>& members, double start);
// The fate of a member (`answer`), or of a student who never answered (null).
Fate FateIn(const Results& results, const Answer* answer);
// The class network run from members held taking part (their numbers), with
// each member's own thresholds as shares of the people they talk to; none
// without members or for a seed that is no member.
std::optional<CascadeResult> CascadeIn(const Results& results, const std::vector<std::uint32_t>& seeds);

}
