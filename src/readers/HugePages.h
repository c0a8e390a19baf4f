#pragma once

#include <cstddef>

// Asks the kernel to back the whole 2 MiB pages inside [begin, begin + size) with huge
// pages. For memory about to be filled whole at once (a block read from the file, the
// strings of a long list): a fault then maps 2 MiB instead of 4 KiB, and on a machine
// where each fault is costly, such as a virtual one, that is most of the time a long
// list takes to load. Only whole pages inside the range are asked for, so nothing
// beyond what is filled becomes resident. A hint: where the kernel declines, nothing
// changes.
void preferHugePages(void* begin, std::size_t size);
