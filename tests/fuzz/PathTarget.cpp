// CPath on any text: normalising drops exactly the one trailing separator the rule names; the parts
// (drive, folder, name, title, extension, root) are those of the path as the rules split it and put
// it back together; a join puts exactly one separator between folder and name; expanding variables
// leaves none of the three behind and changes nothing without a '%'; the file-system queries raise
// nothing but Tarvix::Win32Exception, for names under the scratch folder.
#include "OrvidTargets.hpp"
#include "FuzzPlatform.hpp"
#include "FuzzText.hpp"
#include <Tarvix/Path.hpp>
#include <Tarvix/Win32Exception.hpp>
#include <cwctype>

namespace Fuzz
{

namespace
{

bool IsSep(wchar_t c)
{
	return (c == L'\\') || (c == L'/');
}

// Drops one separator at most: "a\\" with two becomes "a\" with one, so a second call can change
// the text again. "C:\" keeps its separator because of the colon before it, and a lone "\" because
// it is a single character.
std::wstring Normalised(const std::wstring& str)
{
	const size_t n = str.size();

	if ((n >= 2) && IsSep(str[n - 1]) && (str[n - 2] != L':'))
		return str.substr(0, n - 1);

	return str;
}

// The four strings joined in this order give the path back: the folder keeps its last separator
// and the extension its dot.
struct Parts
{
	std::wstring m_strDrive;
	std::wstring m_strDir;
	std::wstring m_strName;
	std::wstring m_strExt;
};

// "C:\dir\a.b.c" splits into "C:", "\dir\", "a.b" and ".c". Any character followed by a colon
// counts as a drive, not just a letter.
Parts Split(const std::wstring& str)
{
	Parts oParts;
	size_t nStart = 0;

	if ((str.size() >= 2) && (str[1] == L':'))
	{
		oParts.m_strDrive = str.substr(0, 2);
		nStart = 2;
	}

	// Ends up just behind the last separator, or stays behind the drive when there is none, which
	// leaves the folder empty.
	size_t nFile = nStart;

	for (size_t i = nStart; i < str.size(); ++i)
		if (IsSep(str[i]))
			nFile = i + 1;

	oParts.m_strDir = str.substr(nStart, nFile - nStart);

	const std::wstring strFile = str.substr(nFile);
	const size_t nDot = strFile.rfind(L'.');

	// Without a dot, nDot is npos and the whole file name is taken. A leading dot counts as well:
	// ".ext" has an empty name and the extension ".ext".
	oParts.m_strName = strFile.substr(0, nDot);
	oParts.m_strExt = (nDot == std::wstring::npos) ? std::wstring() : strFile.substr(nDot);

	return oParts;
}

// A drive gives its root even when no separator follows it, so "C:file" has the root "C:\". A path
// that starts with two backslashes gives server and share, and other paths give nothing.
std::wstring Root(const std::wstring& str)
{
	const Parts oParts = Split(str);

	if (!oParts.m_strDrive.empty())
		return oParts.m_strDrive + L"\\";

	if ((oParts.m_strDir.size() > 4) && (oParts.m_strDir[0] == L'\\') && (oParts.m_strDir[1] == L'\\'))
	{
		// The search starts behind the two leading backslashes. "\\server\share\x" is cut before
		// the third part. When nothing follows the share, nShareEnd is npos and the whole path is
		// kept.
		const size_t nServerEnd = str.find_first_of(L"\\/", 2);
		const size_t nShareEnd = (nServerEnd == std::wstring::npos) ? nServerEnd : str.find_first_of(L"\\/", nServerEnd + 1);

		return Normalised(str.substr(0, nShareEnd));
	}

	return std::wstring();
}

// An empty folder adds no separator, so the file stays relative. When both sides bring a separator
// the folder's one is kept: "a/" and "\b" give "a/b".
std::wstring Joined(const std::wstring& strDir, const std::wstring& strFile)
{
	if (strDir.empty())
		return Normalised(strFile);

	const bool bEnds = IsSep(strDir.back());
	const bool bStarts = !strFile.empty() && IsSep(strFile[0]);

	if (bEnds && bStarts)
		return Normalised(strDir + strFile.substr(1));

	if (!bEnds && !bStarts)
		return Normalised(strDir + L"\\" + strFile);

	// Exactly one side has a separator here, so plain joining is enough.
	return Normalised(strDir + strFile);
}

// Tells whether one of the three variables is still in the text, in any mix of ASCII upper and
// lower case.
bool HoldsVariable(const std::wstring& str)
{
	std::wstring strLower(str);

	for (wchar_t& c : strLower)
		if ((c >= L'A') && (c <= L'Z'))
			c = static_cast<wchar_t>(c - L'A' + L'a');

	return (strLower.find(L"%programfiles%") != std::wstring::npos)
		|| (strLower.find(L"%systemroot%") != std::wstring::npos)
		|| (strLower.find(L"%temp%") != std::wstring::npos);
}

std::wstring Text(const CString& str)
{
	return str.c_str();
}

// CPath is built from c_str(), which ends at the first NUL, so the text used for the expected
// results has to be cut there too.
std::wstring UpToNul(const std::wstring& str)
{
	return str.substr(0, str.find(L'\0'));
}

const wchar_t SPECIALS[] = L"\\/:.%\\\\..";

class PathTarget : public Target
{
public:
	const char* Name() const override { return "path"; }

	// Has to run before a Run that queries the file system, since QueryFileSystem puts this folder
	// in front of the text.
	void Prepare() override { m_strScratch = ScratchDir(); }

	std::vector<Bytes> Dictionary() const override { return UnitWords(Words()); }

	Bytes Generate(Rng& rng) override
	{
		Writer oInput;

		// Option bits for Run: bit 0 turns on the expansion of variables, bit 1 the file-system
		// queries. The other bits have no effect.
		oInput.Byte(static_cast<unsigned>(rng.Next()));
		oInput.Text(RandomText(rng, SPECIALS, Words(), 12));
		oInput.Text(RandomText(rng, SPECIALS, Words(), 5));

		return oInput.Result();
	}

	void Run(const Bytes& vInput) override
	{
		Reader oInput(vInput);
		const unsigned nOptions = oInput.Byte();
		const std::wstring strText = UpToNul(oInput.Text());
		const std::wstring strOther = UpToNul(oInput.Text());
		const CPath oPath(strText.c_str());
		const std::wstring strPath = Text(oPath);
		const std::string strCase = "CPath(" + Show(strText) + ")";

		Check(strPath == Normalised(strText), strCase + " is " + Show(strPath));

		// Splits the text CPath holds, not the raw input, since normalising may have removed a
		// separator.
		const Parts oParts = Split(strPath);

		Check(Text(oPath.Drive()) == oParts.m_strDrive, strCase + ".Drive() is " + Show(Text(oPath.Drive())));
		// The folder is expected with its drive and without its trailing separator: "C:\dir\a"
		// gives "C:\dir", but "C:\a" gives "C:\".
		Check(Text(oPath.Directory()) == Normalised(oParts.m_strDrive + oParts.m_strDir),
			strCase + ".Directory() is " + Show(Text(oPath.Directory())));
		Check(Text(oPath.FileTitle()) == oParts.m_strName, strCase + ".FileTitle() is " + Show(Text(oPath.FileTitle())));
		Check(Text(oPath.FileExt()) == oParts.m_strExt, strCase + ".FileExt() is " + Show(Text(oPath.FileExt())));
		Check(Text(oPath.FileName()) == oParts.m_strName + oParts.m_strExt,
			strCase + ".FileName() is " + Show(Text(oPath.FileName())));
		// This tests Split itself, on which the checks above rely, and not CPath.
		Check(oParts.m_strDrive + oParts.m_strDir + oParts.m_strName + oParts.m_strExt == strPath,
			strCase + ": its parts do not make up the path");
		Check(Text(oPath.Root()) == Root(strPath), strCase + ".Root() is " + Show(Text(oPath.Root())));

		// Joins: / on the path normalises once; the two-part constructor joins as /= does and then
		// normalises again.
		const std::wstring strJoined = Normalised(Joined(strText, strOther));

		Check(Text(CPath(strText.c_str(), strOther.c_str())) == strJoined,
			"CPath(" + Show(strText) + ", " + Show(strOther) + ") is " + Show(Text(CPath(strText.c_str(), strOther.c_str()))));
		// Can differ from the constructor: "a" joined with "b\\", two backslashes at its end,
		// gives "a\b\" here and "a\b" there.
		Check(Text(oPath / strOther.c_str()) == Joined(strPath, strOther), strCase + " / " + Show(strOther)
			+ " is " + Show(Text(oPath / strOther.c_str())));

		if (nOptions & 1)
			ExpandVars(strText);

		if (nOptions & 2)
			QueryFileSystem(strText);
	}

private:
	std::wstring m_strScratch;

	static void ExpandVars(const std::wstring& strText)
	{
		// A separate object, because ExpandVars changes the path in place and Run's own is const.
		CPath oPath(strText.c_str());

		oPath.ExpandVars();

		// The values of the variables depend on the machine, so with a '%' the check looks only
		// for what must be gone, not for the expanded text.
		if (strText.find(L'%') == std::wstring::npos)
			Check(Text(oPath) == Normalised(strText), "ExpandVars changed " + Show(strText) + " without a '%'");
		else
			Check(!HoldsVariable(Text(oPath)), "ExpandVars left a variable in " + Show(Text(oPath)));
	}

	// Only queries, and only of names under the scratch folder.
	void QueryFileSystem(const std::wstring& strText) const
	{
		const CPath oPath((m_strScratch + L"\\" + strText).c_str());

		const bool bExists = oPath.Exists();
		const bool bFolder = oPath.IsFolder();

		oPath.ReadOnly();

		Check(!bFolder || bExists, "IsFolder() without Exists() for " + Show(Text(oPath)));

		// Attributes alone may raise Win32Exception. The calls above stand outside the try block,
		// so an exception from them leaves Run.
		try
		{
			oPath.Attributes();
		}
		catch (const Tarvix::Win32Exception&)
		{
		}
	}

	static const std::vector<std::wstring>& Words()
	{
		// Built on the first call and kept, so the reference returned stays valid for Dictionary
		// and Generate.
		static const std::vector<std::wstring> s_vWords = { L"C:", L"C:\\", L"\\\\server\\share", L"\\\\", L"\\\\?\\",
			L"..", L".", L"a.b.c", L".ext", L"dir\\", L"dir/", L"%ProgramFiles%", L"%SYSTEMROOT%", L"%temp%",
			L"%Temp%Temp%", L"%", L"Z:\\tmp", L"file.sql", L"\\\\.\\pipe\\x", L"CON", L"NUL", L"a:b:c" };

		return s_vWords;
	}
};

} // namespace

std::unique_ptr<Target> MakePathTarget()
{
	return std::unique_ptr<Target>(new PathTarget);
}

} // namespace Fuzz
