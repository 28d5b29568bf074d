/*
 * Turns bytes from the kernel's random source into text codes, and turns a code typed by a person
 * back into its stored form. The generators draw through one helper that fills the whole buffer or
 * throws, so no code is built from partly filled bytes. The functions share no state.
 */
#include "classroom/Codes.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <sys/random.h>
#include <vector>

namespace tolvane::classroom {

namespace {

void FillRandom(unsigned char* bytes, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        // getrandom may deliver fewer bytes than asked for, so each turn asks for the rest from
        // where the last one stopped.
        const ssize_t got = getrandom(bytes + done, count - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("no random numbers from the system: ") + std::strerror(errno));
        }
        done += static_cast<std::size_t>(got);
    }
}

}

std::string RandomHex(int bytes)
{
    // `bytes` must not be negative: the cast would make a huge size of it.
    std::vector<unsigned char> random(static_cast<std::size_t>(bytes));
    FillRandom(random.data(), random.size());
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char b : random) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::string RandomClassCode()
{
    // Ten random bytes in sixteen characters of five bits each, without the
    // letters that read like digits (i, l, o) or like another letter (u).
    constexpr std::string_view alphabet = ClassCodeAlphabet;
    unsigned char random[10];
    FillRandom(random, sizeof random);
    std::string code;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const unsigned char b : random) {
        buffer = (buffer << 8) | b;
        bits += 8;
        // Up to four bits wait for the next byte: 8 bits give one character and leave 3, the next
        // byte makes 11, which give two and leave 1. Eighty bits come out even at 16 characters.
        while (bits >= 5) {
            code += alphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    return code;
}

std::string RandomJoinCode()
{
    unsigned char random[JoinCodeLength];
    FillRandom(random, sizeof random);
    std::string code;
    // 256 is a multiple of 32, so dropping the top three bits keeps every character equally
    // likely.
    for (const unsigned char b : random)
        code += ClassCodeAlphabet[b & 31];
    return code;
}

std::optional<std::string> TypedJoinCode(std::string_view typed)
{
    std::string code;
    for (const char c : typed) {
        if (c == ' ' || c == '-')
            continue;
        char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower == 'o')
            lower = '0';
        else if (lower == 'i' || lower == 'l')
            lower = '1';
        // Checked before the character is added, so overlong input ends at its seventh character.
        // "KOI-5H2" becomes "k015h2", while a "u" is refused.
        if (ClassCodeAlphabet.find(lower) == std::string_view::npos || code.size() >= static_cast<std::size_t>(JoinCodeLength))
            return std::nullopt;
        code += lower;
    }
    if (code.size() != static_cast<std::size_t>(JoinCodeLength))
        return std::nullopt;
    return code;
}

std::string ShownJoinCode(std::string_view code)
{
    std::string shown;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i == code.size() / 2)
            shown += ' ';
        shown += code[i] >= 'a' && code[i] <= 'z' ? static_cast<char>(code[i] - 'a' + 'A') : code[i];
    }
    return shown;
}

}
