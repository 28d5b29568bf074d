#pragma once

// The addresses a class can listen on: this machine's network interfaces.

#include <string>
#include <vector>

namespace tolvane::classroom {

// The numeric addresses of this machine's network interfaces that are up,
// IPv4 first, loopback last.
std::vector<std::string> MachineAddresses();
// The address a class listens on when the teacher names none: the first
// interface that is up and not loopback, or 127.0.0.1.
std::string DefaultAddress();

}
