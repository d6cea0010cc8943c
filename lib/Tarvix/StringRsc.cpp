// CString from the program's string resources (loaded from the module, so part of this layer).

#include <Tarvix/String.hpp>
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>
#include <vector>

CString::CString(int iRscID)
	: CString()
{
	LoadRsc(iRscID);
}

CString& CString::operator=(int iRscID)
{
	LoadRsc(iRscID);

	return *this;
}

bool CString::LoadRsc(int iRscID)
{
	HINSTANCE hInstance = CModule::This().Handle();

	// LoadStringW cuts the text to the buffer; a text that fills it may have been cut, so load
	// again with twice the room.
	size_t nSize = 32;
	std::vector<tchar> vBuffer;
	int nLength = 0;

	for (;;)
	{
		vBuffer.assign(nSize + 1, L'\0');
		nLength = ::LoadStringW(hInstance, static_cast<UINT>(iRscID), vBuffer.data(),
			static_cast<int>(nSize + 1));

		if (static_cast<size_t>(nLength) != nSize)
			break;

		nSize *= 2;
	}

	// A missing string is a programming error; the string is then empty.
	ASSERT(nLength > 0);

	Copy(vBuffer.data(), (nLength > 0) ? static_cast<size_t>(nLength) : 0);

	return nLength > 0;
}
