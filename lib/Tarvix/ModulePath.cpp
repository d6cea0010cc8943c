// The path of the module that resources come from (the module is part of this layer).

#include <Tarvix/Path.hpp>
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>

CPath CPath::Module()
{
	HINSTANCE hInstance = CModule::This().Handle();
	tchar szPath[MAX_PATH + 1] = L"";

	ASSERT(hInstance != NULL);

	if ( (hInstance == NULL) || (::GetModuleFileNameW(hInstance, szPath, MAX_PATH + 1) == 0) )
		return CPath();

	return CPath(szPath);
}

CPath CPath::ModuleDir()
{
	CPath strModule = Module();
	int nSlash = -1;

	for (int i = 0; strModule[i] != L'\0'; ++i)
	{
		if (strModule[i] == L'\\')
			nSlash = i;
	}

	if (nSlash < 0)
		return CPath();

	return CPath(strModule.Left(static_cast<size_t>(nSlash)));
}
