// Finding a window by typing: the folded form of labels and queries, the match, and the query's editing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Lower case without diacritics (Latin, Greek, Cyrillic, Armenian; fullwidth ASCII as ASCII), the spaces
// beyond ASCII as the ASCII one, characters ignorable by default (soft hyphen, zero-width, direction marks)
// dropped; other units kept.
std::u16string FoldForSearch(std::u16string_view text);
// The query as the heading shows it and Escape clears it: without a high surrogate still waiting for its pair.
std::u16string VisibleQuery(const std::u16string& query);
// The query's words, folded, split at spaces of any script; none for an empty or spaces-only query.
std::vector<std::u16string> QueryWords(const std::u16string& query);
// Every word is a piece of the folded label or of the folded name of the window's program, in any
// order; true for no words.
bool MatchesQueryWords(const std::u16string& foldedLabel, const std::vector<std::u16string>& words,
                       const std::u16string& foldedProgram = {});

// The first half of a character beyond the BMP, which a cut or a key still to come leaves alone.
inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The query holds at most this many characters, a surrogate pair counting as one.
const size_t MaxQueryCharacters = 255;
// Adds a typed unit; true when the query's characters changed. A high surrogate waits as the last unit.
bool AddTypedUnit(std::u16string& query, char16_t unit);
// Backspace: removes the last character, a surrogate pair as one; false when there was none.
bool RemoveLastCharacter(std::u16string& query);
