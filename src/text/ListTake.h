#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ListComparison.h"

// list with the difference one row of its comparison with other shows taken from other,
// the rest of list as it is: a changed entry becomes other's; an entry only other holds
// is put in after the entry that comes before it in other (first when none does); an
// entry only list holds goes; a moved one goes to where it stands in other, after the
// entry before it there. comparison is compareLists(list, other); a row of entries that
// stayed gives list back.
std::vector<std::string> withRowTaken(std::span<const std::string_view> list,
                                      std::span<const std::string_view> other,
                                      const ListComparison& comparison, std::size_t row);
