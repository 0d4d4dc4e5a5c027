// The stored form of the local save document: zero padding to whole 16-byte blocks (always at
// least one padding byte), AES-128-ECB under the key of the save pass phrase, then Base64.
#pragma once

#include <string>

// The first 16 hexadecimal characters of the MD5 of the pass phrase, used as key bytes.
std::string saveKeyFromPassPhrase(const std::string& passPhrase);
// The document text padded as stored: (length rounded down to 16) + 16 bytes.
std::string padSaveDocument(const std::string& document);

// With the key of BuildSettings::savePassPhrase().
std::string sealSaveDocument(const std::string& document);
// The plaintext up to its first byte 0; empty when nothing decrypts.
std::string openSaveDocument(const std::string& stored);
