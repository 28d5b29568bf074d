#pragma once

// The class's secrets and codes: random bytes from the system, the long
// code in the students' address, the short join code typed from the board.

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::classroom {

// The characters of a class code: five bits each, without the letters that
// read like digits (i, l, o) or like another letter (u).
inline constexpr std::string_view ClassCodeAlphabet = "0123456789abcdefghjkmnpqrstvwxyz";
// The characters of a join code typed from the board: six of the class
// code's alphabet, 30 random bits.
inline constexpr int JoinCodeLength = 6;

// Random bytes from the system, as lowercase hex (`bytes` of them).
std::string RandomHex(int bytes);
// A class code: 80 random bits in 16 characters a person can type.
std::string RandomClassCode();
std::string RandomJoinCode();
// A join code as typed: lowercase, with the letters people write for the
// digits they look like (o for 0, i and l for 1) read as those digits;
// nothing for what is no join code.
std::optional<std::string> TypedJoinCode(std::string_view typed);
// A join code as the board shows it: capitals, in two halves ("K3J 5H2").
std::string ShownJoinCode(std::string_view code);

}
