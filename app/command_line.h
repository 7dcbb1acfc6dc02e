// The command line: five positional groups that replace interface texts and filter masks, and the
// resident mode's extensions wherever they stand.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

void ReadCommandLine();
std::string GroupField(const std::string& text, int n);
uint32_t ParseNumber(const std::string& text);
// Splits a whole command line, program path included, into its tokens.
std::vector<std::string> SplitCommandLine(const std::string& line);
