#pragma once
// One statement (or one listing of the data source's catalogue) executed and fetched into a new
// table on a thread of its own, while the user interface goes on: it tells the rows fetched so
// far, can be cancelled, and keeps the outcome (the table, the driver's message, a cancel or
// memory running out) for the user-interface thread.
//
// The thread is the system's own, not the C++ library's: the POSIX thread layer under std::thread
// guards its thread records with a lock that makes an event the first time two threads meet on
// it, so a statement could leave the process one handle more at any time, once.

#include <Hadrix/FetchObserver.hpp>
#include <Tarvix/String.hpp>
#include <atomic>
#include <functional>
#include <memory>
#include <windows.h>

class CMDB;
class CODBCSource;
class CTable;

class CQueryRun : public IFetchObserver
{
public:
	enum Outcome
	{
		RUNNING       = 0,
		DONE          = 1,	// the table holds the result
		FAILED        = 2,	// the driver's message is in Error()
		CANCELLED     = 3,
		OUT_OF_MEMORY = 4,	// the rows fetched until then are freed
	};

	// What the thread runs: the rows fetched into a new table, the observer told of each one;
	// null when the observer stopped the fetch.
	typedef std::function<CTable*(IFetchObserver& rObserver)> Fetch;

	// The statement into a table of the database.
	CQueryRun(CMDB& rDB, CODBCSource& rSource, const tchar* pszStatement);
	// Any fetch from the source, which a cancel stops.
	CQueryRun(CODBCSource& rSource, Fetch fnFetch);
	// Cancels a run that is still going and waits for its thread.
	virtual ~CQueryRun();

	// Starts the thread.
	void Start();
	// Asks the statement to stop (from the user-interface thread): the driver is told and the
	// fetch ends at the next row.
	void Cancel();
	bool CancelRequested() const { return m_bCancel; }

	// Posts the message to the window when the outcome is there (at once when it already is); a
	// null window stops it. The window must stop it before it goes.
	void NotifyWhenDone(HWND hWnd, UINT uMsg);
	// Whether the outcome is there. A cancel's outcome is there as soon as the fetch has stopped:
	// the rows fetched and the statement are freed after it, on the thread, which can take the
	// driver a second for millions of rows.
	bool HasOutcome() const;
	// Whether the thread has ended (or could not start).
	bool IsDone() const;
	// Wait up to the milliseconds (INFINITE for no limit) while the calling thread's queue is
	// handled: for the outcome, and for the thread's end. True when it came.
	bool WaitForOutcome(DWORD nMilliseconds);
	bool Wait(DWORD nMilliseconds);

	int Rows() const { return m_nRows; }
	// Seconds since Start().
	double Elapsed() const;

	// Once the outcome is there.
	Outcome Result() const { return m_eOutcome; }
	const CString& Error() const { return m_strError; }
	// The result table, given to the caller.
	CTable* TakeTable() { return m_pTable.release(); }

	// The fetch's progress.
	virtual bool OnRowFetched(int nRows) override;

private:
	CODBCSource&            m_rSource;
	Fetch                   m_fnFetch;
	HANDLE                  m_hThread;	// owned; null until started
	std::atomic<bool>       m_bCancel;
	std::atomic<int>        m_nRows;
	ULONGLONG               m_nStarted;
	Outcome                 m_eOutcome;
	CString                 m_strError;
	std::unique_ptr<CTable> m_pTable;
	mutable SRWLOCK         m_oNotifyLock;	// a lock that never needs a handle
	bool                    m_bExecuted = false;	// the outcome is there (under the lock)
	HANDLE                  m_hOutcome;	// set when the outcome is there; owned
	bool                    m_bAnnounced = false;	// on the run's thread: Finished() was called
	HWND                    m_hNotify;
	UINT                    m_uNotifyMsg;

	void Execute();
	// The outcome is there: tells the window asked for, if any.
	void Finished();
	bool WaitFor(HANDLE hObject, DWORD nMilliseconds);
	static unsigned __stdcall ThreadProc(void* pRun);

	CQueryRun(const CQueryRun&) = delete;
	CQueryRun& operator=(const CQueryRun&) = delete;
};
