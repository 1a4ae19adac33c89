#pragma once
// For tests and benchmarks only: puts every field of the shared game state back to the value a
// fresh start has (data lists empty, the random source seeded from the clock), so a fixture
// cannot forget one. The game itself never resets Global: it outlives scenes on purpose.
void ResetGlobalForTests();
