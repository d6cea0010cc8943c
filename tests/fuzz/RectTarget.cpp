// The rectangle parser of the settings store: a stored text must give the rectangle of its four
// comma-separated numbers, the default when it is empty, or Core::ParseException: "Failed to parse
// the rectangle: '%s'" for anything but four pieces, else "Invalid number: '%s'" for the first piece
// that is no number. A rectangle written with writeValue must read back unchanged.
#include "OrvidTargets.hpp"
#include "FuzzPlatform.hpp"
#include "FuzzText.hpp"
#include "ReferenceNumbers.hpp"
#include <Tarvix/AppConfig.hpp>
#include <Tarvix/IniFile.hpp>
#include <Core/Exception.hpp>
#include <climits>

namespace Fuzz
{

namespace
{

const CRect DEFAULT_RECT(1, 2, 3, 4);

// The rectangle the text must give, or false and the message.
bool Expected(const std::wstring& strText, CRect& rc, std::wstring& strMessage)
{
	if (strText.empty())
	{
		rc = DEFAULT_RECT;
		return true;
	}

	const std::vector<std::wstring> vPieces = ReferenceCommaPieces(strText);

	if (vPieces.size() != 4)
	{
		strMessage = L"Failed to parse the rectangle: '" + strText + L"'";
		return false;
	}

	int anEdges[4];

	for (size_t i = 0; i < 4; ++i)
	{
		unsigned long long nValue = 0;

		if (!ReferenceCoreParse(vPieces[i], NUMBER_INT32, nValue))
		{
			strMessage = L"Invalid number: '" + vPieces[i] + L"'";
			return false;
		}

		anEdges[i] = static_cast<int>(nValue);
	}

	rc = CRect(anEdges[0], anEdges[1], anEdges[2], anEdges[3]);

	return true;
}

std::string ShowRect(const CRect& rc)
{
	return Decimal(rc.left) + "," + Decimal(rc.top) + "," + Decimal(rc.right) + "," + Decimal(rc.bottom);
}

int Edge(Rng& rng)
{
	static const int EDGES[] = { 0, 1, -1, INT_MAX, INT_MIN, 32767, -32768, 1280, 1024 };

	return rng.OneIn(2) ? EDGES[rng.Below(9)] : static_cast<int>(rng.Next());
}

class RectTarget : public Target
{
public:
	RectTarget() : m_oKey(ProcessTag(L"rect")) {}

	const char* Name() const override { return "rect"; }

	void Prepare() override
	{
		// An ini file beside the program would make the store an ini file: the fuzz program's own
		// is left behind only by an input that ended the process.
		DeleteFileW(CIniFile().FileName());
		m_pConfig.reset(new Tarvix::AppConfig(L"OrvidFuzz\\" + ProcessTag(L"rect"), L"Fuzz"));
		Check(m_pConfig->getStorage() == Tarvix::AppConfig::REGISTRY,
			"the settings are kept in the program's ini file: delete it first");
	}

	void Finish() override
	{
		m_pConfig.reset();
		m_oKey.Clear();
	}

	std::vector<Bytes> Dictionary() const override
	{
		std::vector<std::wstring> vWords = BoundaryNumbers();

		vWords.insert(vWords.end(), { L",", L",,", L"0,0,0,0", L"10, 20 ,30,40", L"1,2,3", L"1,2,3,4,5" });

		return UnitWords(vWords);
	}

	Bytes Generate(Rng& rng) override
	{
		std::wstring strText;
		const int nPieces = rng.OneIn(4) ? rng.Between(0, 6) : 4;

		for (int i = 0; i < nPieces; ++i)
		{
			if (i > 0)
				strText += L',';

			strText += rng.OneIn(3) ? RandomText(rng, L" \t+-,", BoundaryNumbers(), 3)
				: std::to_wstring(Edge(rng));
		}

		return UnitBytes(strText);
	}

	void Run(const Bytes& vInput) override
	{
		std::wstring strText = Units(vInput);

		// The registry keeps the whole value; reading it gives the text up to its first NUL.
		Store(strText);
		strText = strText.substr(0, strText.find(L'\0'));

		CRect rcExpected;
		std::wstring strMessage;
		const bool bValid = Expected(strText, rcExpected, strMessage);
		const std::string strCase = "readValue<CRect>(" + Show(strText) + ")";

		try
		{
			const CRect rc = m_pConfig->readValue<CRect>(L"UI", L"MainWindow", DEFAULT_RECT);

			Check(bValid, strCase + " gave " + ShowRect(rc) + " where it must raise " + Show(strMessage));
			Check(rc == rcExpected, strCase + " gave " + ShowRect(rc) + ", expected " + ShowRect(rcExpected));
		}
		catch (const Core::ParseException& e)
		{
			Check(!bValid, strCase + " raised " + Show(e.Message()));
			Check(e.Message() == strMessage, strCase + " raised " + Show(e.Message()) + ", expected " + Show(strMessage));
		}

		Rng rng(Hash(vInput));
		const CRect rc(Edge(rng), Edge(rng), Edge(rng), Edge(rng));

		m_pConfig->writeValue<CRect>(L"UI", L"MainWindow", rc);
		Check(m_pConfig->readValue<CRect>(L"UI", L"MainWindow", DEFAULT_RECT) == rc,
			"the rectangle " + ShowRect(rc) + " does not read back");
	}

private:
	ScratchKey                           m_oKey;
	std::unique_ptr<Tarvix::AppConfig>   m_pConfig;

	// The text as the store's value, NULs and all, with its terminator.
	void Store(const std::wstring& strText)
	{
		HKEY hKey = NULL;
		const std::wstring strPath = m_oKey.Path() + L"\\Fuzz\\UI";

		Check(RegCreateKeyW(HKEY_CURRENT_USER, strPath.c_str(), &hKey) == ERROR_SUCCESS, "cannot create the key");

		const LONG lResult = RegSetValueExW(hKey, L"MainWindow", 0, REG_SZ,
			reinterpret_cast<const BYTE*>(strText.c_str()), static_cast<DWORD>((strText.size() + 1) * sizeof(wchar_t)));

		RegCloseKey(hKey);
		Check(lResult == ERROR_SUCCESS, "cannot store the value");
	}
};

} // namespace

std::unique_ptr<Target> MakeRectTarget()
{
	return std::unique_ptr<Target>(new RectTarget);
}

} // namespace Fuzz
