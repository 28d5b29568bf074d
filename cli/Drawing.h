#pragma once

#include "model/ReactionCurve.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tolvane::cli {

// Where one of the companion's own programs stands: beside it (as in the
// build tree), or under the installation's libexec/tolvane. Throws
// std::runtime_error, "cannot `purpose`: `what` NAME is neither in …",
// naming both places, when it is in neither.
std::filesystem::path FindOwnProgram(const std::string& name, const std::string& purpose, const std::string& what);

// The drawing program's place (FindOwnProgram of tolvane-render).
std::filesystem::path FindRenderProgram();

// Runs the drawing program with `arguments`, hands it `input` and returns the
// PNG it wrote. Throws std::runtime_error with its first line of complaint.
std::string Draw(std::vector<std::string> arguments, const std::string& input);

// The curve as the drawing program reads it: 101 lines in the shortest form.
std::string CurveText(const Curve& curve);

}
