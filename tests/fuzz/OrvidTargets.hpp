#pragma once
// The targets of the query tool's fuzz program, one maker per target.

#include "FuzzEngine.hpp"
#include <memory>

namespace Fuzz
{

std::unique_ptr<Target> MakeParamsTarget();		// ParseParameters / ReplaceParameters
std::unique_ptr<Target> MakeNumbersTarget();	// Core::parse<T>, Core::format<T>
std::unique_ptr<Target> MakeRectTarget();		// AppConfig::readValue<CRect>
std::unique_ptr<Target> MakeStrCvtTarget();		// CStrCvt::Parse*, Format*
std::unique_ptr<Target> MakeTokenisersTarget();	// Core::Tokeniser and CStrTok
std::unique_ptr<Target> MakePathTarget();		// CPath
std::unique_ptr<Target> MakeIniTarget();		// CIniFile on hostile files
std::unique_ptr<Target> MakeRegistryTarget();	// CRegKey and RegistryCfgProvider on hostile values
std::unique_ptr<Target> MakeSettingsTarget();	// COrvidApp::LoadConfig on hostile stores
std::unique_ptr<Target> MakeTextFileTarget();	// CFile::ReadTextFile
std::unique_ptr<Target> MakeQueryTextTarget();	// DecodeQuery / EncodeQuery
std::unique_ptr<Target> MakeTableTarget();		// CTable::Read on damaged streams
std::unique_ptr<Target> MakeConnectionTarget();	// CConConfig::ConnectionString, RemovePasswords

} // namespace Fuzz
