// The information page of the selected window.
#pragma once
#include <cstdint>
#include <string>

void ShowInfoPage();
std::string StyleNames(uint32_t style);      // every matching name followed by one space
std::string ExStyleNames(uint32_t exStyle);
