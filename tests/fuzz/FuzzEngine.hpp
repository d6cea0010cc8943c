#pragma once
// The fuzzing engine. An input is a run of bytes, made by a target's generator or by mutating an
// earlier input; the target decodes it, runs the code under test and checks properties of the
// result, raising Fuzz::Failure when one does not hold. Everything is driven by a seed: the same
// seed gives the same inputs in the same order.

#include <cstdint>
#include <string>
#include <vector>

namespace Fuzz
{

typedef std::vector<unsigned char> Bytes;

// A property that did not hold for an input.
class Failure
{
public:
	explicit Failure(const std::string& strWhat) : m_strWhat(strWhat) {}

	const std::string& What() const { return m_strWhat; }

private:
	std::string m_strWhat;
};

// Raises Failure with the text unless the condition holds.
inline void Check(bool bHolds, const std::string& strWhat)
{
	if (!bHolds)
		throw Failure(strWhat);
}

// Deterministic random numbers (splitmix64).
class Rng
{
public:
	explicit Rng(uint64_t nSeed) : m_nState(nSeed) {}

	uint64_t Next();
	// 0 ... nBound - 1; nBound > 0.
	uint32_t Below(uint32_t nBound);
	// nLow ... nHigh inclusive.
	int Between(int nLow, int nHigh);
	// True one time in n.
	bool OneIn(uint32_t n) { return Below(n) == 0; }

	template<typename T> const T& Pick(const std::vector<T>& v) { return v[Below(static_cast<uint32_t>(v.size()))]; }

private:
	uint64_t m_nState;
};

// 64-bit FNV-1a of bytes: names saved inputs and seeds values derived from an input.
uint64_t Hash(const Bytes& vBytes);
uint64_t Hash(const std::string& str);

// One code under test: a grammar of inputs and the properties that every input must satisfy.
class Target
{
public:
	virtual ~Target() {}

	virtual const char* Name() const = 0;
	// Once before the first input and after the last (scratch files, registry keys).
	virtual void Prepare() {}
	virtual void Finish() {}
	// A new well-formed or nearly well-formed input.
	virtual Bytes Generate(Rng& rng) = 0;
	// Pieces that mutations insert, in the input's own encoding.
	virtual std::vector<Bytes> Dictionary() const { return std::vector<Bytes>(); }
	// Runs one input and checks it; raises Failure when a property does not hold.
	virtual void Run(const Bytes& vInput) = 0;
	// Inputs are cut to this many bytes.
	virtual size_t MaxSize() const { return 4096; }
	// Whether the blocks allocated while an input runs sit at guard pages (off only where the
	// code under test hands its memory to system code that reads past what it was given).
	virtual bool Guarded() const { return true; }
};

// A new input made from one or two earlier ones: bit flips, byte and code-unit changes,
// insertions, deletions, repeated runs, truncation, splicing, dictionary words and boundary
// integers, one to five of them stacked.
Bytes Mutate(const Bytes& vInput, const Bytes& vOther, const std::vector<Bytes>& vDictionary, Rng& rng,
	size_t nMaxSize);

} // namespace Fuzz
