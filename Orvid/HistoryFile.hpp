#pragma once
// The file of the statement history: whole entries appended one at a time, read back up to what is
// whole, and rewritten (to drop entries or keep it within its limits) through a temporary file.
//
// The format. The file is nothing but records, one after another, each:
//     "OrH1"              4 bytes, the record mark
//     payload length      32-bit little-endian
//     CRC-32 of payload   32-bit little-endian (the zlib polynomial)
//     payload:            started time (FILETIME, UTC, 64 bits), duration in microseconds (64 bits),
//                         rows (64 bits, signed), outcome (8 bits: 0 done, 1 failed, 2 cancelled),
//                         flags (8 bits: 1 = the statement was cut to its first megabyte),
//                         16 bits reserved (0), then the byte lengths of the connection name, the
//                         statement and the message (32 bits each), followed by those three texts
//                         in UTF-8.
// A record is written with one WriteFile at the end of the file, and a write cut short (a full
// disk) is taken back. Reading checks every record's mark, lengths
// and checksum; a record that fails (torn by a crash or a kill, cut short by a full disk, or bytes
// that are not ours) is skipped by looking for the next mark after its start, so one damaged entry
// costs that entry alone. A rewrite goes to a temporary file beside the history that replaces it
// by a rename only once it is complete. Every append and rewrite, of any process, holds an exclusive
// lock on a small file beside the history ("<history>.lock"): an append to the end is not one
// indivisible step everywhere (Wine finds the end and then writes there), so two processes could
// otherwise write over each other's entry, and a rewrite could drop an entry appended meanwhile.
// (A kill in the middle of a write can still leave a torn record; the reader skips it.)
// The lock file also holds the history's size and number of entries as the last writer left them,
// so that an append knows whether the history is over its limit without reading it; when the size
// it holds is not the history's (a writer was stopped half-way, or something else changed the
// file), the next append counts the entries once.

#include <Core/Types.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CHistoryEntry
{
	enum Outcome
	{
		DONE      = 0,
		FAILED    = 1,	// m_strMessage holds the first line of the error
		CANCELLED = 2,
	};

	int64_t m_tStarted     = 0;	// FILETIME (UTC) as a number
	tstring m_strConnection;
	tstring m_strStatement;		// as typed, ${name} placeholders and all
	bool    m_bCut         = false;	// the statement was longer than MAX_STATEMENT_BYTES
	int64_t m_nMicroseconds = 0;
	int64_t m_nRows        = 0;
	Outcome m_eOutcome     = DONE;
	tstring m_strMessage;

	bool operator==(const CHistoryEntry& rOther) const;
};

class CHistoryFile
{
public:
	// Beyond these the oldest entries go.
	static constexpr size_t   MAX_ENTRIES = 50000;
	static constexpr uint64_t MAX_BYTES   = 50ull * 1024 * 1024;
	// A trim keeps this share of the limits, so that the next appends do not trim again at once.
	static constexpr unsigned TRIM_PERCENT = 90;
	// A longer statement is kept as its first megabyte of UTF-8, with CUT_MARK after it.
	static constexpr size_t   MAX_STATEMENT_BYTES = 1024 * 1024;
	static const tchar* const CUT_MARK;
	// The history after an append.
	struct Appended
	{
		uint64_t m_nBytes   = 0;
		size_t   m_nEntries = 0;
	};

	explicit CHistoryFile(const tstring& strPath);

	const tstring& Path() const { return m_strPath; }

	// Appends the entry (its folder is made if missing); the file's size and entries afterwards.
	// Raises CFileException when the file cannot be written.
	Appended Append(const CHistoryEntry& oEntry) const;
	// Every whole entry, oldest first (none for a missing file). Raises CFileException only when
	// an existing file cannot be read; damaged content is skipped.
	void Read(std::vector<CHistoryEntry>& vEntries) const;
	// Rewrites the file with the entries fnKeep keeps, at most nMaxEntries newest within
	// nMaxBytes; returns the entries written (oldest first). Raises CFileException.
	std::vector<CHistoryEntry> Rewrite(const std::function<bool(const CHistoryEntry&)>& fnKeep,
		size_t nMaxEntries, uint64_t nMaxBytes) const;
	// Within the limits (cut to TRIM_PERCENT of them when over either); the entries kept.
	std::vector<CHistoryEntry> Trim() const;

	// One record's bytes (the statement cut as described above).
	static std::string Encode(const CHistoryEntry& oEntry);
	// The whole records in the bytes, oldest first, appended to vEntries; returns how many bytes
	// were skipped as damaged.
	static size_t Decode(const char* pBytes, size_t nBytes, std::vector<CHistoryEntry>& vEntries);

private:
	tstring m_strPath;

	tstring LockPath() const { return m_strPath + L".lock"; }
};
