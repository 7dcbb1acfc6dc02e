// Finding a window by typing: folding for search, the query's words, the match, and the query's editing.
#include "winlist/window_search.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

// How a row of the folding table folds its code points.
enum FoldKind : uint8_t {
    FoldTo,      // each folds to the unit value
    FoldBy,      // each folds to itself plus value, modulo 0x10000
    FoldPairs,   // first, first + 2, ...: capitals whose small letter is the unit after each
    FoldToTwo,   // each folds to the two ASCII letters value & 0xFF, value >> 8 (ligatures: "ae")
    FoldOut,     // each is dropped (combining diacritics, characters ignorable by default)
};

struct FoldRow {
    char16_t first;
    uint8_t count;   // code points the row folds
    FoldKind kind;
    char16_t value;
};

struct DroppedRange {
    char32_t first, last;
};

// FoldTable: code points that fold to themselves are in no row. DroppedBeyondBmp: ignorable characters
// beyond the BMP (tags, variation selectors), dropped as a whole pair.
#include "winlist/search_fold_table.inc"

static bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

static bool IsDroppedPair(char16_t high, char16_t low)
{
    const char32_t codePoint = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
    for (const DroppedRange& range : DroppedBeyondBmp)
        if (codePoint >= range.first && codePoint <= range.last)
            return true;
    return false;
}

// The row that folds the unit, or null. The rows are in order and do not overlap; surrogates are in none.
static const FoldRow* FoldRowOf(char16_t unit)
{
    const FoldRow* next = std::upper_bound(std::begin(FoldTable), std::end(FoldTable), unit,
                                           [](char16_t u, const FoldRow& row) { return u < row.first; });
    if (next == std::begin(FoldTable))
        return nullptr;
    const FoldRow& row = next[-1];
    const unsigned offset = unit - row.first;
    if (row.kind == FoldPairs)
        return offset % 2 == 0 && offset / 2 < row.count ? &row : nullptr;
    return offset < row.count ? &row : nullptr;
}

static void AppendFolded(std::u16string& folded, char16_t unit)
{
    if (unit < 0x80) {
        folded += unit >= 'A' && unit <= 'Z' ? char16_t(unit + ('a' - 'A')) : unit;
        return;
    }
    const FoldRow* row = FoldRowOf(unit);
    if (!row) {
        folded += unit;
        return;
    }
    switch (row->kind) {
    case FoldTo:    folded += row->value; break;
    case FoldBy:    folded += char16_t(unit + row->value); break;
    case FoldPairs: folded += char16_t(unit + 1); break;
    case FoldToTwo: folded += char16_t(row->value & 0xFF); folded += char16_t(row->value >> 8); break;
    case FoldOut:   break;
    }
}

static bool EndsInPendingHalf(const std::u16string& query) { return !query.empty() && IsHighSurrogate(query.back()); }

// Characters, a surrogate pair counting as one: every unit but a pair's second.
static size_t CharacterCount(const std::u16string& query)
{
    size_t count = 0;
    for (size_t i = 0; i < query.size(); ++i)
        count += !(IsLowSurrogate(query[i]) && i > 0 && IsHighSurrogate(query[i - 1]));
    return count;
}

static bool IsControl(char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F); }
// Noncharacters are no text: U+FDD0 to U+FDEF, and the last two code points of every plane (a pair whose
// low half is DFFE or DFFF and whose high half ends the plane's run, its low six bits all set).
static bool IsNoncharacter(char16_t unit) { return (unit >= 0xFDD0 && unit <= 0xFDEF) || unit >= 0xFFFE; }
static bool IsNoncharacterPair(char16_t high, char16_t low) { return (high & 0x3F) == 0x3F && low >= 0xDFFE; }

std::u16string FoldForSearch(std::u16string_view text)
{
    std::u16string folded;
    folded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) &&
            IsDroppedPair(text[i], text[i + 1]))
            ++i;
        else
            AppendFolded(folded, text[i]);
    }
    return folded;
}

// A high surrogate still waiting for its low one is not part of the query yet: it shows nowhere.
std::u16string VisibleQuery(const std::u16string& query)
{
    return query.substr(0, query.size() - EndsInPendingHalf(query));
}

// Every space folds to the ASCII one, so that splitting there splits at them all.
std::vector<std::u16string> QueryWords(const std::u16string& query)
{
    const std::u16string folded = FoldForSearch(VisibleQuery(query));
    std::vector<std::u16string> words;
    size_t start = folded.find_first_not_of(u' ');
    while (start != std::u16string::npos) {
        const size_t end = folded.find(u' ', start);
        words.push_back(folded.substr(start, end - start));
        start = folded.find_first_not_of(u' ', end);
    }
    return words;
}

bool MatchesQueryWords(const std::u16string& foldedLabel, const std::vector<std::u16string>& words,
                       const std::u16string& foldedProgram)
{
    for (const std::u16string& word : words)
        if (foldedLabel.find(word) == std::u16string::npos && foldedProgram.find(word) == std::u16string::npos)
            return false;
    return true;
}

// A high surrogate is appended at once and says nothing changed; the next unit completes it or drops it.
// A noncharacter is left out as a lone half is, also when it is a pair.
bool AddTypedUnit(std::u16string& query, char16_t unit)
{
    if (EndsInPendingHalf(query)) {
        bool noncharacter = IsLowSurrogate(unit) && IsNoncharacterPair(query.back(), unit);
        if (IsLowSurrogate(unit) && !noncharacter) {
            query += unit;
            return true;
        }
        query.pop_back();
        if (noncharacter)
            return false;
    }
    if (IsControl(unit) || IsLowSurrogate(unit) || IsNoncharacter(unit) || CharacterCount(query) >= MaxQueryCharacters)
        return false;
    query += unit;
    return !IsHighSurrogate(unit);
}

// A pending high surrogate goes with the character before it, so that Backspace takes one the user sees.
bool RemoveLastCharacter(std::u16string& query)
{
    if (EndsInPendingHalf(query))
        query.pop_back();
    if (query.empty())
        return false;
    size_t last = query.size() - 1;
    if (last > 0 && IsLowSurrogate(query[last]) && IsHighSurrogate(query[last - 1]))
        --last;
    query.erase(last);
    return true;
}
