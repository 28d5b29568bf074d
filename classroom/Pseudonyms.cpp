#include "classroom/Pseudonyms.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <vector>

namespace tolvane::classroom {

namespace {

// Decodes one UTF-8 character at `at`; none for a malformed one.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    int length = 0;
    char32_t value = 0;
    if (first < 0x80) {
        ++at;
        return first;
    }
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        value = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        value = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        value = first & 0x07;
    } else {
        return std::nullopt;
    }
    if (at + static_cast<std::size_t>(length) > text.size())
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    at += static_cast<std::size_t>(length);
    return value;
}

// Characters a pseudonym may hold: letters, marks, digits and symbols of
// any script, never a blank or anything that shows as nothing (a soft
// hyphen, a joiner, a filler, a tag or variation selector), a control
// character, or what an edge list or a page would read as more than a name.
// Emoji keep the selector and the joiner they are made with.
std::optional<std::string> CharacterProblem(char32_t c, char32_t before, char32_t after)
{
    const auto code = static_cast<UChar32>(c);
    if (c < 0x80) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '.')
            return std::nullopt;
        return "a pseudonym holds letters, digits, '-', '_' and '.' only";
    }
    const auto pictographic = [](char32_t other) { return other != 0 && u_hasBinaryProperty(static_cast<UChar32>(other), UCHAR_EXTENDED_PICTOGRAPHIC); };
    if ((c == 0xFE0F && pictographic(before)) || (c == 0x200D && pictographic(before) && pictographic(after)))
        return std::nullopt;
    const auto type = u_charType(code);
    if (u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || type == U_FORMAT_CHAR)
        return "a pseudonym holds no invisible characters";
    if (type == U_CONTROL_CHAR || type == U_PRIVATE_USE_CHAR || type == U_SURROGATE || type == U_UNASSIGNED)
        return "a pseudonym holds letters, digits, '-', '_' and '.' only";
    // Blanks, and what looks like one: the blank braille pattern, the
    // Hangul fillers (also ignorable), the Khmer inherent vowels.
    if (u_isUWhiteSpace(code) || type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR || c == 0x2800
        || c == 0x3164 || c == 0xFFA0 || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5)
        return "a pseudonym holds no blanks or characters that look like one";
    if (c == 0xFFFD || c == 0xFEFF || c == 0xFFFC)
        return "a pseudonym holds letters, digits, '-', '_' and '.' only";
    return std::nullopt;
}

}

// A name as it looks: NFKC with case folding (fullwidth "ＡＮＮＡ" is
// "anna"), then the confusable skeleton (Cyrillic "Аnna" is Latin "Anna").
std::string LooksLike(std::string_view name)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status))
        return std::string(name);
    const icu::UnicodeString folded = fold->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size()))), status);
    if (U_FAILURE(status))
        return std::string(name);
    // One checker for the program; its skeletons are safe from any thread.
    static USpoofChecker* const checker = [] {
        UErrorCode made = U_ZERO_ERROR;
        USpoofChecker* created = uspoof_open(&made);
        return U_SUCCESS(made) ? created : nullptr;
    }();
    std::string text;
    folded.toUTF8String(text);
    if (!checker)
        return text;
    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(checker, 0, folded, skeleton, &status);
    if (U_FAILURE(status))
        return text;
    text.clear();
    skeleton.toUTF8String(text);
    return text;
}

std::optional<std::string> PseudonymProblem(std::string_view name)
{
    if (name.empty())
        return "a pseudonym is needed";
    std::vector<char32_t> characters;
    for (std::size_t at = 0; at < name.size();) {
        const auto c = NextCharacter(name, at);
        if (!c)
            return "the pseudonym is not UTF-8 text";
        characters.push_back(*c);
        if (static_cast<int>(characters.size()) > LongestName)
            return "a pseudonym has at most " + std::to_string(LongestName) + " characters";
    }
    bool visible = false;
    int marks = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (auto problem = CharacterProblem(c, i > 0 ? characters[i - 1] : 0, i + 1 < characters.size() ? characters[i + 1] : 0))
            return problem;
        // Marks stacked on one letter: a few for any script's writing, not a tower.
        marks = (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0 ? marks + 1 : 0;
        if (marks > MostMarks)
            return "at most " + std::to_string(MostMarks) + " accents or marks on one letter";
        visible = visible || u_isalnum(static_cast<UChar32>(c)) || (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK | U_GC_SO_MASK)) != 0;
    }
    if (!visible)
        return "a pseudonym needs a letter, a digit or a symbol";
    return std::nullopt;
}

}
