// The real program's start-up, ended at its first painted frame.

#include "FirstPaint.h"

#include "window/Form1.h"
#include "window/Startup.h"

int main(int argc, char** argv)
{
    return tolvane::RunProgram(argc, argv, [](tolvane::TForm1& form) { new tolvane::bench::FirstPaint(&form); });
}
