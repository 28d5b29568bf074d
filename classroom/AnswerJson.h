#pragma once

// The class's own JSON, inside the class: an answer as the journal keeps
// it, a refusal, a whole number read wide.

#include "classroom/Class.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace tolvane::classroom {

nlohmann::json AnswerJson(const std::string& token, const Answer& answer, std::optional<long long> sequence);
Outcome Refuse(Refusal refusal, std::string message);
// A whole number from a JSON value, or none; one beyond ±1,000,000 reads as
// 1,000,001, so that 4294967301 is too large rather than 5.
std::optional<int> WholeNumber(const nlohmann::json& value);

}
