#pragma once

namespace platform::testing_support {

// Heap allocations made through operator new while counting is on.
void StartCountingAllocations();
long StopCountingAllocations();

}  // namespace platform::testing_support
