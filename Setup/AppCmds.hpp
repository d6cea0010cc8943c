#pragma once
// The installer's command table: it has no commands (the options dialog's buttons do the work).

#include <Tarvix/CmdControl.hpp>

class CAppCmds : public CCmdControl
{
public:
	CAppCmds();
	~CAppCmds();

private:
	static const CMD s_aCmdTable[];
};
