#pragma once
// Keeps watch over the input that runs. A thread ends the process when one input runs longer than
// the time limit; faults that the translator leaves alone (inside system libraries), std::terminate
// and abort end it too. Each first saves the input among the target's regression inputs and says
// where, using no heap (the heap may be what broke, or locked by the stuck thread).

#include "FuzzEngine.hpp"
#include <string>

namespace Fuzz
{

class Sentinel
{
public:
	// Starts the watch thread and installs the handlers. Failing inputs are saved under
	// strSaveDir\<target>\ (not saved when strSaveDir is empty).
	static void Start(const std::wstring& strSaveDir, unsigned nLimitMs);

	// Around each input; the input must stay unchanged until End().
	static void Begin(const char* pszTarget, const Bytes& vInput);
	static void End();

	// Saves the input as <save dir>\<target>\<hash>.bin and returns the path, or "" when there
	// is no save folder or the file cannot be written.
	static std::wstring Save(const char* pszTarget, const Bytes& vInput);

	// The assertion reports made since the input began (diagnostic builds), joined by new lines.
	static std::string TakeReports();
};

} // namespace Fuzz
