// Base64 with the standard alphabet and "=" padding, no line breaks, for the local save.
#pragma once

#include <string>

std::string voskSaveData(const unsigned char* data, unsigned length);
// Lenient: decodes the characters up to the first "=" or the first one outside the alphabet;
// a final group of k characters gives k - 1 bytes. The bytes are returned in a text object.
std::string voskParseData(const std::string& text);
