/*
 * Turns catalog text into key-to-text maps and answers lookups that join the English and Japanese
 * maps into one entry. Each built-in catalog is parsed on first use, and a parse error reaches the
 * caller. Joined entries gather in one process-wide book behind a mutex, so a key is joined, and
 * noted as lacking, once.
 */
#include "lessons/LessonWords.h"
#include "lessons/WordsData.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace tolvane::explorer {

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A carriage return goes too, so a catalog with CRLF line ends reads the same.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

struct Book {
    std::mutex lock;
    std::map<std::string, Words, std::less<>> words;
    std::vector<std::string> missing;
};

Book& TheBook()
{
    static Book book;
    return book;
}

}

Catalog ReadCatalog(std::string_view text)
{
    Catalog catalog;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        // The first separator splits: "a = b = c" gives the key a and the text "b = c". Trimming
        // has already cut a trailing blank, so "a = " arrives as "a =" and is refused.
        const auto equals = line.find(" = ");
        const std::string_view key = equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
        if (key.empty())
            throw std::invalid_argument("line " + std::to_string(number) + ": not \"key = text\"");
        if (!catalog.emplace(std::string(key), std::string(Trimmed(line.substr(equals + 3)))).second)
            throw std::invalid_argument("line " + std::to_string(number) + ": " + std::string(key) + " given twice");
    }
    return catalog;
}

const Catalog& EnglishWords()
{
    static const Catalog catalog = ReadCatalog(words::English);
    return catalog;
}

const Catalog& JapaneseWords()
{
    static const Catalog catalog = ReadCatalog(words::Japanese);
    return catalog;
}

const Words& BookWords(std::string_view key)
{
    Book& book = TheBook();
    std::lock_guard guard(book.lock);
    if (const auto found = book.words.find(key); found != book.words.end())
        return found->second;
    const auto en = EnglishWords().find(key);
    const auto ja = JapaneseWords().find(key);
    // Without an English text the key stands in; a lacking Japanese text stays empty, which
    // Words::In answers with the English.
    Words words { en != EnglishWords().end() ? en->second : std::string(key), ja != JapaneseWords().end() ? ja->second : std::string() };
    // One catalog lacking the key is enough to list it. The early return above keeps repeats off
    // the list.
    if (en == EnglishWords().end() || ja == JapaneseWords().end())
        book.missing.emplace_back(key);
    // Entries of a std::map stay where they are, so the reference holds.
    return book.words.emplace(std::string(key), std::move(words)).first->second;
}

std::vector<std::string> MissingWords()
{
    Book& book = TheBook();
    std::lock_guard guard(book.lock);
    return book.missing;
}

}
