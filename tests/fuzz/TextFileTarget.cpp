// CFile's text-file reader on files with every byte-order mark, broken marks, odd lengths,
// truncations and random bytes: the text must be the UTF-16 after FF FE (an odd last byte
// dropped), else the bytes after EF BB BF, else all the bytes, each widened to the character of
// its value; the CString form ends at the first NUL; each form returns the length it gave. Text
// written with WriteTextFile reads back unchanged in UTF-16, and in single bytes unless its first
// characters spell a mark.
#include "OrvidTargets.hpp"
#include "FuzzPlatform.hpp"
#include "FuzzText.hpp"
#include <Tarvix/File.hpp>
#include <Tarvix/FileException.hpp>

namespace Fuzz
{

namespace
{

std::wstring ReferenceText(const Bytes& v, bool& bUnicode)
{
	std::wstring str;

	bUnicode = (v.size() >= 2) && (v[0] == 0xFF) && (v[1] == 0xFE);

	if (bUnicode)
		return Units(v, 2);

	const size_t nSkip = ((v.size() >= 3) && (v[0] == 0xEF) && (v[1] == 0xBB) && (v[2] == 0xBF)) ? 3 : 0;

	for (size_t i = nSkip; i < v.size(); ++i)
		str += static_cast<wchar_t>(v[i]);

	return str;
}

bool StartsWithMark(const std::wstring& str)
{
	return (str.compare(0, 2, L"\xFF\xFE") == 0) || (str.compare(0, 3, L"\xEF\xBB\xBF") == 0);
}

class TextFileTarget : public Target
{
public:
	const char* Name() const override { return "textfile"; }

	void Prepare() override { m_strPath = ScratchDir() + L"\\" + ProcessTag(L"textfile") + L".txt"; }
	void Finish() override { DeleteFileW(m_strPath.c_str()); }

	size_t MaxSize() const override { return 16384; }

	std::vector<Bytes> Dictionary() const override
	{
		return { { 0xFF, 0xFE }, { 0xEF, 0xBB, 0xBF }, { 0xFE, 0xFF }, { 0xFF }, { 0xEF, 0xBB }, { 0x00, 0x00 },
			{ '\r', '\n' }, { '\r', 0x00, '\n', 0x00 } };
	}

	Bytes Generate(Rng& rng) override
	{
		static const Bytes MARKS[] = { {}, { 0xFF, 0xFE }, { 0xEF, 0xBB, 0xBF }, { 0xFE, 0xFF }, { 0xFF },
			{ 0xEF, 0xBB }, { 0xEF }, { 0xFF, 0xFE, 0xFF, 0xFE } };
		Bytes v = MARKS[rng.Below(8)];
		const std::wstring strText = RandomText(rng, L"\r\n", std::vector<std::wstring>(), 16);

		if (rng.OneIn(2))
			AppendUnits(v, strText);
		else
			for (wchar_t c : strText)
				v.push_back(static_cast<unsigned char>(c));

		if (rng.OneIn(3) && !v.empty())
			v.resize(rng.Below(static_cast<uint32_t>(v.size() + 1)));

		return v;
	}

	void Run(const Bytes& vInput) override
	{
		WriteBytes(m_strPath, vInput);

		bool bExpectUnicode = false;
		const std::wstring strExpected = ReferenceText(vInput, bExpectUnicode);
		const std::string strCase = "ReadTextFile of " + Show(vInput);

		std::vector<unsigned char> vBytes;

		Check(CFile::ReadFile(m_strPath.c_str(), vBytes) == vInput.size() && (vBytes == vInput),
			"ReadFile did not give the file's bytes");

		tstring strText;
		bool bUnicode = !bExpectUnicode;
		const size_t nLength = CFile::ReadTextFile(m_strPath.c_str(), strText, bUnicode);

		Check(strText == strExpected, strCase + " gave " + Show(strText) + ", expected " + Show(strExpected));
		Check(nLength == strExpected.size(), strCase + " returned the length " + Decimal(static_cast<long long>(nLength)));
		Check(bUnicode == bExpectUnicode, strCase + " took the wrong encoding");

		bUnicode = !bExpectUnicode;
		Check(CFile::ReadTextFile(m_strPath.c_str(), bUnicode) == strExpected, strCase + ": the returning form differs");

		CString strShort;
		const std::wstring strUpToNul = strExpected.substr(0, strExpected.find(L'\0'));

		Check(CFile::ReadTextFile(m_strPath.c_str(), strShort, bUnicode) == strUpToNul.size()
			&& (std::wstring(strShort.c_str()) == strUpToNul), strCase + ": the CString form differs");

		// Written back in the encoding it was read in.
		if (bExpectUnicode || !StartsWithMark(strExpected))
		{
			CFile::WriteTextFile(m_strPath.c_str(), strExpected, bExpectUnicode);
			bUnicode = !bExpectUnicode;
			Check(CFile::ReadTextFile(m_strPath.c_str(), bUnicode) == strExpected && (bUnicode == bExpectUnicode),
				strCase + ": the text written back reads differently");
		}
	}

private:
	std::wstring m_strPath;
};

} // namespace

std::unique_ptr<Target> MakeTextFileTarget()
{
	return std::unique_ptr<Target>(new TextFileTarget);
}

} // namespace Fuzz
