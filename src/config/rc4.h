#pragma once

#include <string>
#include <string_view>

// RC4 with the key schedule run afresh for every call: the same key always gives the same keystream,
// so enciphering and deciphering are the same operation.
std::string Rc4(std::string_view key, std::string_view data);
