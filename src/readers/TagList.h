#pragma once

#include <string>
#include <vector>

// The comment entries of a sound file, byte for byte and in file order.
using TagList = std::vector<std::string>;
