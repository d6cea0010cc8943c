#pragma once
// Turns processor faults into C++ exceptions (Tarvix::StructuredException).
//
// The run time of this compiler has no _set_se_translator and its C++ exceptions do not unwind
// through structured-exception frames, so the translation is done here: a vectored exception
// handler catches hardware faults raised inside this program's own code and makes the faulting
// thread resume in a small thrower, as if the faulting instruction had called it. The thrower calls
// the thread's translator, which throws; the exception then unwinds from the faulting function like
// any other. Everything must be compiled with -fnon-call-exceptions (the build does).
// Faults inside system libraries (no unwind tables there) and stack overflows are left alone.

#include <windows.h>

namespace Tarvix
{

class SeTranslator
{
public:
	// A translator: must throw (it is called in place of the faulting instruction).
	typedef void (*Translator)(unsigned int nCode, EXCEPTION_POINTERS* pInfo);

	// Installs Translate for this thread; the destructor puts the previous translator back.
	SeTranslator();
	~SeTranslator();

	// The translator function: throws Tarvix::StructuredException(nCode).
	[[noreturn]] static void Translate(unsigned int nCode, EXCEPTION_POINTERS* pInfo);

	// Sets this thread's translator (null for none) and returns the previous one. The equivalent of
	// the run time's _set_se_translator.
	static Translator SetTranslator(Translator pfnTranslator);
	// This thread's translator, or null.
	static Translator Current();

	// Whether the code is a processor fault that is translated.
	static bool IsTranslatable(unsigned int nCode);

private:
	Translator m_pfnPrevious;

	SeTranslator(const SeTranslator&) = delete;
	SeTranslator& operator=(const SeTranslator&) = delete;
};

} // namespace Tarvix
