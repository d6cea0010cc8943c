/*
 * Turns structured ini lines into one wide string, and that string into bytes in one of three
 * encodings. Random lines and values are made here too, and may themselves hold brackets, equals
 * signs or semicolons. Nothing is escaped on the way, so such characters reach the reader of the
 * file as they stand.
 */
#include "IniText.hpp"
#include "FuzzText.hpp"
#include <windows.h>

namespace Fuzz
{

std::wstring IniTextOf(const std::vector<IniLine>& vLines, const std::wstring& strLineEnd)
{
	std::wstring strText;

	for (const IniLine& oLine : vLines)
	{
		// A section name takes precedence: the key, the value and m_bNoEquals of such a line are
		// not written.
		if (!oLine.m_strSection.empty())
			strText += L"[" + oLine.m_strSection + L"]";
		else if (oLine.m_bNoEquals)
			strText += oLine.m_strKey;
		else
			strText += oLine.m_strKey + L"=" + oLine.m_strValue;

		strText += strLineEnd;
	}

	return strText;
}

Bytes IniBytes(const std::wstring& strText, unsigned nEncoding)
{
	Bytes v;

	switch (nEncoding % 3)
	{
		case 0:
			for (wchar_t c : strText)
				v.push_back(static_cast<unsigned char>(c));
			break;

		case 1:
		{
			v = { 0xEF, 0xBB, 0xBF };
			const int nBytes = WideCharToMultiByte(CP_UTF8, 0, strText.data(), static_cast<int>(strText.size()),
				nullptr, 0, nullptr, nullptr);
			const size_t nMark = v.size();

			v.resize(nMark + static_cast<size_t>(nBytes));

			// Empty text leaves just the mark: with no bytes added, v[nMark] would lie past the
			// end of the vector.
			if (nBytes > 0)
				WideCharToMultiByte(CP_UTF8, 0, strText.data(), static_cast<int>(strText.size()),
					reinterpret_cast<char*>(&v[nMark]), nBytes, nullptr, nullptr);
			break;
		}

		default:
			v = { 0xFF, 0xFE };
			AppendUnits(v, strText);
			break;
	}

	return v;
}

std::wstring HostileValue(Rng& rng, const std::wstring& strSpecials)
{
	switch (rng.Below(8))
	{
		case 0:	return std::wstring();
		case 1:	return rng.Pick(BoundaryNumbers());
		// One character repeated, 255 to 257 times or 256 to 2255 times.
		case 2:	return std::wstring(rng.OneIn(2) ? 255 + rng.Below(3) : 256 + rng.Below(2000), L"xyz,;= "[rng.Below(7)]);
		case 3:	return L"\"" + RandomText(rng, strSpecials, std::vector<std::wstring>(), 3) + L"\"";
		default: return RandomText(rng, strSpecials + L"=;,[]\"' \t", BoundaryNumbers(), 6);
	}
}

std::vector<IniLine> NoiseLines(Rng& rng, size_t nMaxLines)
{
	std::vector<IniLine> vLines;
	const size_t nLines = rng.Below(static_cast<uint32_t>(nMaxLines + 1));

	for (size_t i = 0; i < nLines; ++i)
	{
		IniLine oLine;

		switch (rng.Below(6))
		{
			case 0:
				// The x keeps the name from being empty, which IniTextOf would take for a key line
				// and write as a lone '='.
				oLine.m_strSection = RandomText(rng, L"[]= ;", std::vector<std::wstring>(), 3) + L"x";
				break;
			case 1:
				oLine.m_strKey = L";" + RandomText(rng, L"=[]", std::vector<std::wstring>(), 4);
				oLine.m_bNoEquals = true;
				break;
			case 2:
				oLine.m_strKey = RandomText(rng, L"[]", std::vector<std::wstring>(), 3);
				oLine.m_bNoEquals = true;
				break;
			default:
				oLine.m_strKey = RandomText(rng, L" [];", std::vector<std::wstring>(), 3);
				oLine.m_strValue = HostileValue(rng, L"");
				break;
		}

		vLines.push_back(oLine);
	}

	return vLines;
}

} // namespace Fuzz
