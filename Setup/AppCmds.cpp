/*
 * Supplies the command handling with a table that holds nothing but its end marker.
 */
#include "AppCmds.hpp"

const CMD CAppCmds::s_aCmdTable[] =
{
	END_CMD_TABLE
};

CAppCmds::CAppCmds()
{
	m_pCmdTable = s_aCmdTable;
}

CAppCmds::~CAppCmds()
{
}
