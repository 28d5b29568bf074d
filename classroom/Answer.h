#pragma once

// What a student gives the class, and what the class says back.

#include <optional>
#include <string>
#include <vector>

namespace tolvane::classroom {

// The most names a student may give for "Who here do you talk to most?".
inline constexpr int MostTalks = 5;

// One student's answer. The levels are whole percents; no exit: the student
// never leaves.
struct Answer {
    int entry = 0;
    std::optional<int> exit;
    std::string name;
    std::vector<std::string> talks;
    bool operator==(const Answer&) const = default;
};

// Why a request was refused; the server turns each into its status.
enum class Refusal {
    None,
    Malformed,     // not the JSON an answer is
    OutOfRange,    // a level outside 0 … 100, an exit not above the entry, a name that is no pseudonym
    UnknownToken,  // no student has this token
    Closed,        // the question is closed
    Full,          // the class has as many students as its size
    TooFast,       // more than UpdatesPerSecond answers in a second
    NameTaken,     // another student chose this pseudonym
    NotSaved,      // the journal could not be written: nothing changed
    Locked,        // the teacher takes no more phones
    Removed,       // the teacher removed this student
};

struct Outcome {
    Refusal refusal = Refusal::None;
    std::string message;  // for the student, in English; empty when accepted
    explicit operator bool() const { return refusal == Refusal::None; }
};

}
