#pragma once

#include <functional>

namespace tolvane {

class TForm1;

// The program's start-up: the application object and its title, the classic
// look and fonts, the main window, and the message loop until the window
// closes. `created` runs once the window exists, before it is shown.
int RunProgram(int argc, char** argv, const std::function<void(TForm1&)>& created = {});

}
