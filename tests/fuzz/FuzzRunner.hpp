#pragma once
// The command line of the fuzz programs:
//   --target NAME[,NAME...]  the targets to run (default: all of them)
//   --seconds S              fuzzing time per target (default 10)
//   --seed N                 the first seed (default: one derived from each target's name)
//   --save DIR               where failing inputs are kept, as DIR\<target>\<hash>.bin
//   --replay DIR             runs every input kept under DIR\<target>\ instead of fuzzing
//   --input-limit S          the longest one input may run before it counts as a hang (default 20)
//   --list                   prints the targets' names
//   --self-test [hang|fault] checks that the detectors catch what they are for (SelfTest.cpp)
// Fuzzing prints "<target>: N inputs, F failures" per target, replaying "<target>: N regression
// inputs, F failures"; the exit code is 1 when anything failed.

#include "FuzzEngine.hpp"
#include <string>
#include <vector>

namespace Fuzz
{

int RunMain(int argc, char** argv, const std::vector<Target*>& vTargets);
int RunSelfTest(const std::string& strMode);

} // namespace Fuzz
