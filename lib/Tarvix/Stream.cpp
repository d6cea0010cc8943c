/*
 * Adds line-based text to the byte-level Read(), Write(), Seek() and IsEOF() that derived streams
 * supply. Derived classes also maintain m_nMode, where zero means closed; format and version are
 * merely stored.
 */
#include <Tarvix/Stream.hpp>

#include <Core/AnsiWide.hpp>
#include <Core/Debug.hpp>
#include <Tarvix/String.hpp>
#include <string>

CStream::CStream()
	: m_nMode(0)
	, m_nFormat(0)
	, m_nVersion(0)
{
}

CStream::~CStream()
{
}

int CStream::Format() const
{
	return m_nFormat;
}

void CStream::SetFormat(int nFormat)
{
	m_nFormat = nFormat;
}

int CStream::Version() const
{
	return m_nVersion;
}

void CStream::SetVersion(int nVersion)
{
	m_nVersion = nVersion;
}

DWORD CStream::Mode() const
{
	return m_nMode;
}

bool CStream::IsOpen() const
{
	return m_nMode != 0;
}

// An empty line and the end of the stream both give an empty string, so a caller tells them apart
// with IsEOF() before the call.
CString CStream::ReadLine(bool bUnicode)
{
	ASSERT(m_nMode & GENERIC_READ);

	const int64_t nCharSize = bUnicode ? 2 : 1;
	tstring       strLine;
	std::string   strBytes;
	bool          bEndedWithCR = false;

	while (!IsEOF())
	{
		tchar cChar;

		if (bUnicode)
		{
			wchar_t wChar = 0;
			Read(&wChar, sizeof(wChar));
			cChar = wChar;
		}
		else
		{
			char cByte = 0;
			Read(&cByte, sizeof(cByte));
			// Going through unsigned char keeps bytes above 127 from being sign-extended.
			cChar = static_cast<unsigned char>(cByte);
		}

		if (cChar == L'\r')
		{
			bEndedWithCR = true;
			break;
		}

		if (cChar == L'\n')
			break;

		if (bUnicode)
			strLine += cChar;
		else
			strBytes += static_cast<char>(cChar);
	}

	// Swallow the LF of a CR LF pair; a lone CR leaves the next character for the next line.
	if (bEndedWithCR && !IsEOF())
	{
		tchar cNext;

		if (bUnicode)
		{
			wchar_t wChar = 0;
			Read(&wChar, sizeof(wChar));
			cNext = wChar;
		}
		else
		{
			char cByte = 0;
			Read(&cByte, sizeof(cByte));
			cNext = static_cast<unsigned char>(cByte);
		}

		// The character belongs to the next line, so the position goes back by its size, 1 or 2
		// bytes. The stream must therefore be able to seek backwards.
		if (cNext != L'\n')
			Seek(-nCharSize, FILE_CURRENT);
	}

	// The bytes are converted as one range once the line is complete.
	if (!bUnicode)
		strLine = Core::ansiRangeToWide(strBytes.data(), strBytes.data() + strBytes.size());

	CString strResult;

	if (!strLine.empty())
		strResult.Copy(strLine.c_str(), strLine.length());

	return strResult;
}

void CStream::WriteLine(const CString& strLine, bool bUnicode)
{
	ASSERT(m_nMode & GENERIC_WRITE);

	const tchar* pszLine = strLine;
	const size_t nLength = strLine.Length();

	if (bUnicode)
	{
		static const wchar_t s_aEOL[] = { L'\r', L'\n' };

		if (nLength != 0)
			Write(pszLine, nLength * sizeof(wchar_t));

		// The array has no terminator, so sizeof covers just the CR and LF: 4 bytes here, 2 in the
		// narrow case.
		Write(s_aEOL, sizeof(s_aEOL));
	}
	else
	{
		static const char s_aEOL[] = { '\r', '\n' };

		std::string strBytes = Core::wideRangeToAnsi(pszLine, pszLine + nLength);

		if (!strBytes.empty())
			Write(strBytes.data(), strBytes.size());

		Write(s_aEOL, sizeof(s_aEOL));
	}
}
