#pragma once

#include "model/ReactionCurve.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tolvane::cli {

// Where the drawing program stands: beside the companion (as in the build
// tree), or under the installation's libexec/tolvane. Throws
// std::runtime_error naming both places when it is in neither.
std::filesystem::path FindRenderProgram();

// Runs the drawing program with `arguments`, hands it `input` and returns the
// PNG it wrote. Throws std::runtime_error with its first line of complaint.
std::string Draw(std::vector<std::string> arguments, const std::string& input);

// The curve as the drawing program reads it: 101 lines in the shortest form.
std::string CurveText(const Curve& curve);

}
