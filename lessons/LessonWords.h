#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::explorer {

// The lessons' words: lessons/words/en.txt and ja.txt, built into the
// program, a text a key ("riot.title", "riot.0.see"), %1, %2 … where the
// explorers put the numbers.

// A text in English and in Japanese.
struct Words {
    std::string en, ja;
    const std::string& In(bool japanese) const { return japanese && !ja.empty() ? ja : en; }
};

// The words of `key` in both languages. A key neither catalog has gives
// the key itself, and is kept for MissingWords().
const Words& BookWords(std::string_view key);

// Every key asked for that no catalog has, in the order first asked.
std::vector<std::string> MissingWords();

using Catalog = std::map<std::string, std::string, std::less<>>;

// A catalog's text read: "key = text" a line, blank lines and lines
// starting with # left out. A line without " = ", an empty key or a key
// given twice throws std::invalid_argument naming the line.
Catalog ReadCatalog(std::string_view text);

// The catalogs built into the program.
const Catalog& EnglishWords();
const Catalog& JapaneseWords();

}
