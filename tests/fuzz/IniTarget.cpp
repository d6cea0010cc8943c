// CIniFile on hostile files. Every read must agree with ReadString, the one reading that the
// others build on: at most 255 characters; numbers through CStrCvt (CStrCvtException the only
// exception, and only from ReadUInt and ReadLong), booleans by their first letter, rectangles of
// exactly four pieces and lists that join back into the value; the sections' names are not empty
// and their key and value lists pair up with neither side empty. Nothing may hang.
#include "OrvidTargets.hpp"
#include "FuzzPlatform.hpp"
#include "FuzzText.hpp"
#include "IniText.hpp"
#include <Tarvix/IniFile.hpp>
#include <Tarvix/StrCvt.hpp>
#include <Tarvix/StrCvtException.hpp>
#include <Tarvix/StrTok.hpp>
#include <cwchar>

namespace Fuzz
{

namespace
{

// Every read opens the file again: the checks are spread over the sections and keys by the input.
const size_t MAX_SECTIONS = 3;
// Counts the keys taken from the file. Two fixed names come on top, so a section gets at most six
// lookups.
const size_t MAX_KEYS = 4;

// Four different sides, none of them zero, so that neither an empty rectangle nor one with swapped
// sides passes for the default.
const CRect DEFAULT_RECT(-1, -2, -3, -4);

// The outcome of a number read: the value, or the exception's message.
template<typename Fn> std::wstring Outcome(Fn fnRead)
{
	// Both outcomes become text so that two reads compare with one ==, and failures match only
	// when their messages do. Any other exception passes through to the caller.
	try
	{
		return L"value " + std::to_wstring(fnRead());
	}
	catch (const CStrCvtException& e)
	{
		return e.Message();
	}
}

// Uses the library's own splitter, so the rectangle check tests that ReadRect agrees with CStrTok
// and not that the splitting itself is right.
std::vector<std::wstring> Split(const CString& strValue, wchar_t cSep)
{
	std::vector<std::wstring> vPieces;
	CStrArray astr;

	CStrTok::Split(strValue, cSep, astr, 0);

	for (size_t i = 0; i < astr.Size(); ++i)
		vPieces.push_back(astr[i].c_str());

	return vPieces;
}

// Prepare sets the path, which Run and Finish need. Run puts the input into that file, reads it
// through CIniFile and hands each chosen section to CheckSection, which picks keys and passes
// about half of them on to CheckEntry for the full comparison.
class IniTarget : public Target
{
public:
	const char* Name() const override { return "ini"; }

	void Prepare() override { m_strPath = ScratchDir() + L"\\" + ProcessTag(L"ini") + L".ini"; }
	void Finish() override { DeleteFileW(m_strPath.c_str()); }

	size_t MaxSize() const override { return 16384; }

	std::vector<Bytes> Dictionary() const override
	{
		std::vector<Bytes> v = UnitWords({ L"\r\n", L"[Main]\r\n", L"Count=", L"=", L"[", L"]", L";", L"\"" });

		// These go in as raw bytes, not as code units, so that mutation also reaches text stored
		// with one byte per character.
		v.push_back(Bytes{ '\r', '\n', '[' });
		v.push_back(Bytes{ '=', '\r' });
		v.push_back(Bytes{ 0xFF, 0xFE });
		v.push_back(Bytes{ 0xEF, 0xBB, 0xBF });

		return v;
	}

	Bytes Generate(Rng& rng) override
	{
		std::vector<IniLine> vLines;
		// Gives 0 to 4 sections; with 0 no lines are made at all.
		const size_t nSections = rng.Below(5);

		for (size_t s = 0; s < nSections; ++s)
		{
			IniLine oSection;

			// Half the names are the fixed ones that Run looks up in any case. The others end in
			// S, which keeps them from being empty when RandomText gives nothing; the keys below
			// get a k for the same reason.
			oSection.m_strSection = rng.OneIn(2) ? std::wstring(rng.OneIn(2) ? L"Main" : L"Files")
				: RandomText(rng, L" []=", std::vector<std::wstring>(), 3) + L"S";
			vLines.push_back(oSection);

			for (size_t k = rng.Below(6); k > 0; --k)
			{
				IniLine oLine;

				oLine.m_strKey = rng.OneIn(2) ? std::wstring(rng.OneIn(2) ? L"Count" : L"Title")
					: RandomText(rng, L" []", std::vector<std::wstring>(), 2) + L"k";
				oLine.m_strValue = HostileValue(rng, L"tT,");
				vLines.push_back(oLine);
			}

			const std::vector<IniLine> vNoise = NoiseLines(rng, 2);

			vLines.insert(vLines.end(), vNoise.begin(), vNoise.end());
		}

		// One line end is drawn for the whole text, so a generated file does not mix them through
		// this choice.
		static const wchar_t* const LINE_ENDS[] = { L"\r\n", L"\n", L"\r" };

		return IniBytes(IniTextOf(vLines, LINE_ENDS[rng.Below(3)]), rng.Below(3));
	}

	void Run(const Bytes& vInput) override
	{
		WriteBytes(m_strPath, vInput);

		const CIniFile oIni(m_strPath.c_str());
		CStrArray astrSections;

		oIni.ReadSectionNames(astrSections);

		// These are tried whatever the listing says, so sections it misses and the empty name are
		// read too. With up to three listed names that makes at most six, and a listed Main is
		// checked twice.
		std::vector<std::wstring> vSections = { L"Main", L"Files", L"" };

		for (size_t i = 0; (i < astrSections.Size()) && (i < MAX_SECTIONS); ++i)
		{
			Check(!astrSections[i].Empty(), "ReadSectionNames gave an empty name");
			vSections.push_back(astrSections[i].c_str());
		}

		// Seeded from the input itself, so replaying a kept input makes the same choices and
		// reaches the same checks.
		Rng rng(Hash(vInput));

		for (const std::wstring& strSection : vSections)
			CheckSection(oIni, strSection, rng);
	}

private:
	std::wstring m_strPath;

	static void CheckSection(const CIniFile& oIni, const std::wstring& strSection, Rng& rng)
	{
		CStrArray astrLines;
		CStrArray astrKeys;
		CStrArray astrValues;

		// The same section is read in both forms. A line without a usable key and value may count
		// among the lines only, which is why the keys may be fewer but not more.
		oIni.ReadSection(strSection.c_str(), astrLines);
		oIni.ReadSection(strSection.c_str(), astrKeys, astrValues);

		Check(astrKeys.Size() == astrValues.Size(), "ReadSection gave " + Decimal(static_cast<long long>(astrKeys.Size()))
			+ " keys and " + Decimal(static_cast<long long>(astrValues.Size())) + " values");
		Check(astrKeys.Size() <= astrLines.Size(), "ReadSection gave more keys than lines");

		// Count is a name Generate often writes, while missing mostly leads to the default.
		std::vector<std::wstring> vKeys = { L"Count", L"missing" };

		for (size_t i = 0; i < astrKeys.Size(); ++i)
		{
			// Every pair is checked here, though only the first four keys are looked up
			// afterwards.
			Check(!astrKeys[i].Empty() && !astrValues[i].Empty(), "ReadSection gave an empty key or value");
			// A line such as a=b=c therefore has to be split at its first '='.
			Check(astrKeys[i].Find(L'=') == -1, "ReadSection gave a key holding '='");

			if (i < MAX_KEYS)
				vKeys.push_back(astrKeys[i].c_str());
		}

		for (const std::wstring& strKey : vKeys)
		{
			// A full check makes nine reads, so about half the keys get just one read and the
			// length check.
			if (rng.OneIn(2))
				CheckEntry(oIni, strSection.c_str(), strKey.c_str());
			else
				Check(oIni.ReadString(strSection.c_str(), strKey.c_str(), L"").Length() <= 255,
					"ReadString gave more than 255 characters");
		}
	}

	static void CheckEntry(const CIniFile& oIni, const tchar* pszSection, const tchar* pszKey)
	{
		// The reference for the checks below. With an empty default, an empty result means that
		// the key is missing or has no value.
		const CString strValue = oIni.ReadString(pszSection, pszKey, L"");
		const std::string strCase = "[" + Show(pszSection) + "] " + Show(pszKey) + " = " + Show(strValue.c_str());

		Check(strValue.Length() <= 255, strCase + ": ReadString gave more than 255 characters");
		const CString strOther = oIni.ReadString(pszSection, pszKey, L"default");

		// A value that is there must not depend on the default. An empty one may come back empty
		// or as the default, since the first read cannot tell a missing key from a blank one.
		Check(strValue.Empty() ? (strOther.Empty() || (strOther == L"default")) : (strOther == strValue),
			strCase + ": with another default ReadString gave " + Show(strOther.c_str()));

		// The result is not compared: the call only has to return without an exception.
		oIni.ReadInt(pszSection, pszKey, 7);

		const std::wstring strUInt = Outcome([&]() { return oIni.ReadUInt(pszSection, pszKey, 7u); });
		const std::wstring strLong = Outcome([&]() { return oIni.ReadLong(pszSection, pszKey, 7L); });

		if (strValue.Empty())
		{
			Check((strUInt == L"value 7") && (strLong == L"value 7"), strCase + ": an empty value did not give the default");
		}
		else
		{
			// For a value such as abc both sides have to fail with the same message; for a number
			// both have to give the same value.
			Check(strUInt == Outcome([&]() { return CStrCvt::ParseUInt(strValue); }), strCase + ": ReadUInt gave " + Show(strUInt));
			Check(strLong == Outcome([&]() { return CStrCvt::ParseLong(strValue); }), strCase + ": ReadLong gave " + Show(strLong));
		}

		// Only the first letter counts, so "Title" is true and "1" is false. The test for empty
		// comes first because there is no first character to look at then.
		const bool bTrue = !strValue.Empty() && ((strValue[0u] == L'T') || (strValue[0u] == L't'));

		Check(oIni.ReadBool(pszSection, pszKey, false) == bTrue, strCase + ": ReadBool(false) is wrong");
		// The default shows only for an empty value: "0" has to give false here too.
		Check(oIni.ReadBool(pszSection, pszKey, true) == (bTrue || strValue.Empty()), strCase + ": ReadBool(true) is wrong");

		const CRect rc = oIni.ReadRect(pszSection, pszKey, DEFAULT_RECT);
		const std::vector<std::wstring> vPieces = Split(strValue, L',');
		// "1,2,3" has three pieces and gives the default. "1,x,3,4" has four and gives (1, 0, 3,
		// 4), as _wtoi turns text without a number into 0.
		const CRect rcExpected = (strValue.Empty() || (vPieces.size() != 4)) ? DEFAULT_RECT
			: CRect(_wtoi(vPieces[0].c_str()), _wtoi(vPieces[1].c_str()), _wtoi(vPieces[2].c_str()), _wtoi(vPieces[3].c_str()));

		Check(rc == rcExpected, strCase + ": ReadRect is wrong");

		const CStrArray astrItems = oIni.ReadStrings(pszSection, pszKey, L';', L"");
		std::wstring strJoined;

		// The separator goes before each item but the first. "a;;b" has to come back as three
		// items with an empty one in the middle, so a dropped or trimmed item shows up as a
		// difference.
		for (size_t i = 0; i < astrItems.Size(); ++i)
			strJoined += (i ? L";" : L"") + std::wstring(astrItems[i].c_str());

		Check(strJoined == strValue.c_str(), strCase + ": ReadStrings does not join back into the value");
	}
};

} // namespace

// The class is local to this file, so other code gets it only through this function, and the
// caller owns the result.
std::unique_ptr<Target> MakeIniTarget()
{
	return std::unique_ptr<Target>(new IniTarget);
}

} // namespace Fuzz
