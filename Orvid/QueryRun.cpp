#include <Orvid/QueryRun.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/ODBCSource.hpp>
#include <Hadrix/SQLException.hpp>
#include <Hadrix/Table.hpp>
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <exception>
#include <new>
#include <process.h>

// The lambda keeps its own copy of the statement text but only references to the database and the
// source, which must outlive the run.
CQueryRun::CQueryRun(CMDB& rDB, CODBCSource& rSource, const tchar* pszStatement)
	: CQueryRun(rSource, [&rDB, &rSource, strStatement = CString(pszStatement)](IFetchObserver& rObserver)
	  {
		  return rDB.Query(L"Query", rSource, strStatement, &rObserver);
	  })
{
}

CQueryRun::CQueryRun(CODBCSource& rSource, Fetch fnFetch)
	: m_rSource(rSource), m_fnFetch(fnFetch), m_hThread(NULL), m_bCancel(false), m_nRows(0),
	  m_nStarted(0), m_eOutcome(RUNNING), m_hNotify(NULL), m_uNotifyMsg(0)
{
	::InitializeSRWLock(&m_oNotifyLock);
	m_hOutcome = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CQueryRun::~CQueryRun()
{
	if (m_hThread != NULL)
	{
		// A run with its outcome is only freeing what it fetched.
		if (!HasOutcome())
			Cancel();

		::WaitForSingleObject(m_hThread, INFINITE);
		::CloseHandle(m_hThread);
	}

	if (m_hOutcome != NULL)
		::CloseHandle(m_hOutcome);
}

void CQueryRun::Start()
{
	ASSERT(m_hThread == NULL);

	m_nStarted = ::GetTickCount64();
	// _beginthreadex, not CreateThread: the thread uses the C run time.
	m_hThread = reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &CQueryRun::ThreadProc, this, 0, nullptr));

	if (m_hThread == NULL)
	{
		// With no thread, IsDone() is true at once, so Wait() returns and the caller finds this
		// outcome like any other failure.
		m_eOutcome = FAILED;
		m_strError = L"The statement could not be started: the system has no thread for it.";
		Finished();
	}
}

unsigned __stdcall CQueryRun::ThreadProc(void* pRun)
{
	static_cast<CQueryRun*>(pRun)->Execute();
	return 0;
}

void CQueryRun::Cancel()
{
	// Only the first call gets past the exchange, so the source is cancelled once however often
	// this is called.
	if (m_bCancel.exchange(true))
		return;

	m_rSource.Cancel();
}

void CQueryRun::NotifyWhenDone(HWND hWnd, UINT uMsg)
{
	::AcquireSRWLockExclusive(&m_oNotifyLock);

	m_hNotify    = hWnd;
	m_uNotifyMsg = uMsg;

	// If the statement has already ended, Finished() has gone by without this window, so the
	// message is posted here. The lock makes either this call or Finished() see the other's
	// change. A null window withdraws the request.
	if ( (hWnd != NULL) && m_bExecuted )
		::PostMessageW(hWnd, uMsg, 0, 0);

	::ReleaseSRWLockExclusive(&m_oNotifyLock);
}

bool CQueryRun::HasOutcome() const
{
	::AcquireSRWLockShared(&m_oNotifyLock);
	const bool bExecuted = m_bExecuted;
	::ReleaseSRWLockShared(&m_oNotifyLock);

	return bExecuted;
}

bool CQueryRun::IsDone() const
{
	return (m_hThread == NULL) || (::WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0);
}

bool CQueryRun::WaitForOutcome(DWORD nMilliseconds)
{
	// Without its event (the system had no handle for it) the outcome comes with the thread's end.
	if ( (m_hThread == NULL) || (m_hOutcome == NULL) )
		return Wait(nMilliseconds) || HasOutcome();

	return WaitFor(m_hOutcome, nMilliseconds) || HasOutcome();
}

bool CQueryRun::Wait(DWORD nMilliseconds)
{
	return (m_hThread == NULL) || WaitFor(m_hThread, nMilliseconds);
}

bool CQueryRun::WaitFor(HANDLE hObject, DWORD nMilliseconds)
{
	const ULONGLONG nUntil = ::GetTickCount64() + nMilliseconds;
	const auto fnCame = [hObject] { return ::WaitForSingleObject(hObject, 0) == WAIT_OBJECT_0; };

	while (!fnCame())
	{
		const ULONGLONG nNow = ::GetTickCount64();
		const DWORD nLeft = (nMilliseconds == INFINITE) ? INFINITE
		                  : (nNow >= nUntil) ? 0 : static_cast<DWORD>(nUntil - nNow);

		const DWORD nWoken = ::MsgWaitForMultipleObjects(1, &hObject, FALSE, nLeft, QS_ALLINPUT);

		if (nWoken == WAIT_OBJECT_0)
			break;

		if (nWoken != WAIT_OBJECT_0 + 1)
			return fnCame();

		MSG oMsg;

		while (::PeekMessageW(&oMsg, NULL, 0, 0, PM_REMOVE))
		{
			// The quit is for the loop that runs the program.
			if (oMsg.message == WM_QUIT)
			{
				::PostQuitMessage(static_cast<int>(oMsg.wParam));
				return fnCame();
			}

			::TranslateMessage(&oMsg);
			::DispatchMessageW(&oMsg);
		}
	}

	return true;
}

double CQueryRun::Elapsed() const
{
	return (::GetTickCount64() - m_nStarted) / 1000.0;
}

bool CQueryRun::OnRowFetched(int nRows)
{
	m_nRows = nRows;

	if (!m_bCancel)
		return true;

	// The fetch stops here: the outcome is known before the rows and the statement are freed.
	m_eOutcome = CANCELLED;
	Finished();
	return false;
}

void CQueryRun::Execute()
{
	Outcome eOutcome = FAILED;
	CString strError;
	std::unique_ptr<CTable> pTable;

	// Nothing may leave the thread: the outcome says what happened.
	try
	{
		pTable.reset(m_fnFetch(*this));
		eOutcome = (pTable.get() != nullptr) ? DONE : CANCELLED;
	}
	catch (const std::bad_alloc&)
	{
		eOutcome = OUT_OF_MEMORY;
	}
	catch (const CSQLException& e)
	{
		eOutcome = m_bCancel ? CANCELLED : FAILED;
		strError = e.m_strError;
	}
	catch (const Core::Exception& e)
	{
		strError = e.Message();
	}
	catch (...)
	{
		strError = L"The statement failed for an unknown reason.";
	}

	// A cancel's outcome was given as the fetch stopped.
	if (!m_bAnnounced)
	{
		m_pTable   = std::move(pTable);
		m_eOutcome = eOutcome;
		m_strError = strError;
		Finished();
	}

	// The outcome told, a cancelled statement goes, before the connection is used again.
	m_rSource.FreeCancelledStatement();
}

void CQueryRun::Finished()
{
	// The outcome is there; the thread's handle is signalled later, once what it fetched is freed.
	m_bAnnounced = true;

	::AcquireSRWLockExclusive(&m_oNotifyLock);
	m_bExecuted = true;

	if (m_hNotify != NULL)
		::PostMessageW(m_hNotify, m_uNotifyMsg, 0, 0);

	::ReleaseSRWLockExclusive(&m_oNotifyLock);

	if (m_hOutcome != NULL)
		::SetEvent(m_hOutcome);
}
