// Counts heap allocations made by this program, to show that a code path makes none.
#pragma once

#include <cstddef>

namespace oru::bench {
std::size_t AllocationCount();
}
