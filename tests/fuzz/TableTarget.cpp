// CTable::Read on damaged and truncated streams, for tables of every column type with nullable,
// unique, case-sensitive, identity and foreign-key columns. A stream is either read whole, and then
// written back it gives the bytes read (booleans as 0 or 1) and every field formats, or it raises
// CStreamException and leaves the table empty; nothing reads out of bounds, and the memory taken
// stays within a small multiple of the stream's size. A table written from good rows reads back.
#include "OrvidTargets.hpp"
#include "FuzzText.hpp"
#include "GuardHeap.hpp"
#include <Hadrix/Column.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Tarvix/Buffer.hpp>
#include <Tarvix/MemStream.hpp>
#include <Tarvix/StreamException.hpp>
#include <algorithm>
#include <cstring>
#include <cwchar>

namespace Fuzz
{

namespace
{

const int PARENT_ROWS = 5;

// The column types a schema byte selects; FOREIGN is a column referring to the parent table.
const int FOREIGN = 100;
const int COLUMN_KINDS[] = { MDCT_INT, MDCT_INT64, MDCT_DOUBLE, MDCT_CHAR, MDCT_FXDSTR, MDCT_VARSTR, MDCT_BOOL,
	MDCT_IDENTITY, MDCT_DATETIME, MDCT_DATE, MDCT_TIME, MDCT_TIMESTAMP, MDCT_VOIDPTR, FOREIGN };
const size_t KIND_COUNT = sizeof(COLUMN_KINDS) / sizeof(COLUMN_KINDS[0]);

bool Indexable(int eType)
{
	return (eType == MDCT_INT) || (eType == MDCT_FXDSTR) || (eType == MDCT_VARSTR);
}

// A parent table whose unique column "ID" holds 1 ... PARENT_ROWS, for foreign keys.
class Schema
{
public:
	Schema() : m_oParent(m_oDB, L"Parent", 0)
	{
		m_oParent.AddColumn(L"ID", MDCT_INT, 0, CColumn::UNIQUE);

		for (int i = 1; i <= PARENT_ROWS; ++i)
		{
			CRow* pRow = m_oParent.CreateRow();

			(*pRow)[0].SetInt(i);
			m_oParent.InsertRow(*pRow, false);
		}
	}

	// A table of the columns the schema bytes describe: a count, then a kind, flags and length
	// byte per column.
	std::unique_ptr<CTable> Table(Reader& oInput)
	{
		std::unique_ptr<CTable> pTable(new CTable(m_oDB, L"Fuzz", 0));
		const int nColumns = 1 + oInput.Byte() % 6;

		for (int c = 0; c < nColumns; ++c)
		{
			int eKind = COLUMN_KINDS[oInput.Byte() % KIND_COUNT];
			const unsigned nFlags = oInput.Byte();
			const unsigned nLength = oInput.Byte();
			const std::wstring strName = L"C" + std::to_wstring(c);

			if ((eKind == MDCT_IDENTITY) && (pTable->IdentityColumn() != -1))
				eKind = MDCT_INT;

			if (eKind == FOREIGN)
			{
				const int nNullable = (nFlags & 1) ? CColumn::NULLABLE : 0;

				pTable->AddColumn(strName.c_str(), m_oParent, 0, CColumn::FOREIGN_KEY | nNullable);
				continue;
			}

			int nColumnFlags = 0;

			if (eKind == MDCT_VOIDPTR)
				nColumnFlags = CColumn::TRANSIENT | CColumn::NULLABLE;
			else if ((nFlags & 2) && Indexable(eKind))
				nColumnFlags = CColumn::UNIQUE;
			else if ((nFlags & 1) && (eKind != MDCT_IDENTITY))
				nColumnFlags = CColumn::NULLABLE;

			if (nFlags & 4)
				nColumnFlags |= CColumn::CASE_SENSITIVE;

			const int nStringLength = (nLength & 0x80) ? 1000 : static_cast<int>(nLength % 41);

			pTable->AddColumn(strName.c_str(), static_cast<COLTYPE>(eKind),
				((eKind == MDCT_FXDSTR) || (eKind == MDCT_VARSTR)) ? nStringLength : 0, nColumnFlags);
		}

		return pTable;
	}

private:
	CMDB   m_oDB;
	CTable m_oParent;
};

std::wstring RandomString(Rng& rng, int nMax)
{
	std::wstring str;
	const int nLength = (nMax <= 0) ? 0 : rng.Between(0, nMax);

	for (int i = 0; i < nLength; ++i)
		str += static_cast<wchar_t>(1 + rng.Below(rng.OneIn(4) ? 0xFFFE : 0x7E));

	return str;
}

// Fills the table with rows of random values that the table accepts.
void Fill(CTable& oTable, Rng& rng)
{
	int nRows = rng.OneIn(8) ? 0 : rng.Between(1, rng.OneIn(4) ? 60 : 6);

	// Unique texts start with the row's number in two digits: a shorter column holds one row.
	for (int c = 0; c < oTable.ColumnCount(); ++c)
		if (oTable.Column(c).Unique() && (oTable.Column(c).StgType() == MDST_STRING) && (oTable.Column(c).Length() < 2))
			nRows = std::min(nRows, 1);

	for (int r = 0; r < nRows; ++r)
	{
		CRow* pRow = oTable.CreateRow();

		for (int c = 0; c < oTable.ColumnCount(); ++c)
		{
			const CColumn& oColumn = oTable.Column(c);
			CField& oField = (*pRow)[c];

			if (oColumn.Nullable() && rng.OneIn(4))
			{
				oField.SetNull();
				continue;
			}

			if (oColumn.ForeignKey())
			{
				oField.SetInt(rng.Between(1, PARENT_ROWS));
				continue;
			}

			switch (oColumn.ColType())
			{
				case MDCT_INT:			oField.SetInt(oColumn.Unique() ? r * 7 - 20 : static_cast<int>(rng.Next())); break;
				case MDCT_INT64:		oField.SetInt64(static_cast<int64_t>(rng.Next())); break;
				case MDCT_DOUBLE:		oField.SetDouble(static_cast<double>(static_cast<int64_t>(rng.Next())) / 1e6); break;
				case MDCT_CHAR:			oField.SetChar(static_cast<tchar>(1 + rng.Below(0xFFFE))); break;
				case MDCT_BOOL:			oField.SetBool(rng.OneIn(2)); break;
				case MDCT_DATETIME:
				case MDCT_DATE:
				case MDCT_TIME:			oField.SetTimeT(static_cast<MDTIME>(rng.Below(2000000000))); break;
				case MDCT_TIMESTAMP:
				{
					MDTIMESTAMP oStamp = { static_cast<SQLSMALLINT>(rng.Between(1900, 2100)),
						static_cast<SQLUSMALLINT>(rng.Between(1, 12)), static_cast<SQLUSMALLINT>(rng.Between(1, 28)),
						static_cast<SQLUSMALLINT>(rng.Below(24)), static_cast<SQLUSMALLINT>(rng.Below(60)),
						static_cast<SQLUSMALLINT>(rng.Below(60)), rng.Below(1000000000) };
					oField.SetTimeStamp(oStamp);
					break;
				}
				case MDCT_FXDSTR:
				case MDCT_VARSTR:
				{
					std::wstring str = RandomString(rng, std::min(oColumn.Length(), 12));

					if (oColumn.Unique())
						str = std::wstring(1, static_cast<wchar_t>(L'0' + r / 10)) + static_cast<wchar_t>(L'0' + r % 10) + str;

					oField.SetString(str.substr(0, static_cast<size_t>(oColumn.Length())).c_str());
					break;
				}
				default:
					break;
			}
		}

		oTable.InsertRow(*pRow, rng.OneIn(2));
	}
}

Bytes WriteTable(CTable& oTable)
{
	CBuffer oBuffer;
	CMemStream oStream(oBuffer);

	oStream.Create();
	oTable.Write(oStream);
	oStream.Close();

	const unsigned char* p = static_cast<const unsigned char*>(oBuffer.Buffer());

	return (p == nullptr) ? Bytes() : Bytes(p, p + oBuffer.Size());
}

// The bytes of a stream that was read, as the table writes them back: every boolean value byte
// becomes 0 or 1, and a variable text ends at its first NUL (what a field holds is a C string).
// The walk follows the stream format, which the read has already checked.
Bytes Normalised(const CTable& oTable, const unsigned char* p)
{
	const int nColumns = oTable.ColumnCount();
	int32_t nRows = 0;
	size_t nPos = 8;
	Bytes v(p, p + nPos);

	memcpy(&nRows, p + 4, sizeof(nRows));

	for (int32_t r = 0; r < nRows; ++r)
	{
		v.insert(v.end(), p + nPos, p + nPos + nColumns);
		nPos += static_cast<size_t>(nColumns);

		for (int c = 0; c < nColumns; ++c)
		{
			const size_t nSize = static_cast<size_t>(oTable.Column(c).AllocSize());
			const size_t nStart = v.size();

			v.insert(v.end(), p + nPos, p + nPos + nSize);

			if ((oTable.Column(c).ColType() == MDCT_BOOL) && (v[nStart] != 0))
				v[nStart] = 1;

			nPos += nSize;
		}

		for (int c = 0; c < nColumns; ++c)
		{
			if (oTable.Column(c).ColType() != MDCT_VARSTR)
				continue;

			int32_t nLength = 0;

			memcpy(&nLength, p + nPos, sizeof(nLength));
			nPos += sizeof(nLength);

			int32_t nText = 0;

			while ((nText < nLength) && ((p[nPos + 2 * nText] | p[nPos + 2 * nText + 1]) != 0))
				++nText;

			const unsigned char* pText = reinterpret_cast<const unsigned char*>(&nText);

			v.insert(v.end(), pText, pText + sizeof(nText));
			v.insert(v.end(), p + nPos, p + nPos + 2 * nText);
			v.insert(v.end(), { 0, 0 });
			nPos += (static_cast<size_t>(nLength) + 1) * sizeof(tchar);
		}
	}

	v.insert(v.end(), p + nPos, p + nPos + 4);

	return v;
}

class TableTarget : public Target
{
public:
	const char* Name() const override { return "table"; }

	size_t MaxSize() const override { return 16384; }

	Bytes Generate(Rng& rng) override
	{
		Writer oSchema;
		const unsigned nColumns = rng.Below(6);

		oSchema.Byte(nColumns);

		for (unsigned c = 0; c <= nColumns; ++c)
		{
			oSchema.Byte(rng.Below(KIND_COUNT));
			oSchema.Byte(rng.Below(8));
			oSchema.Byte(rng.OneIn(10) ? 0x80 : rng.Below(41));
		}

		Reader oReader(oSchema.Result());
		std::unique_ptr<CTable> pTable = m_oSchema.Table(oReader);

		Fill(*pTable, rng);

		Bytes v = oSchema.Result();
		const Bytes vStream = WriteTable(*pTable);

		v.insert(v.end(), vStream.begin(), vStream.end());

		return v;
	}

	void Run(const Bytes& vInput) override
	{
		Reader oInput(vInput);
		std::unique_ptr<CTable> pTable = m_oSchema.Table(oInput);
		const Bytes vStream = oInput.RestBytes();
		CBuffer oBuffer(vStream.data(), vStream.size());
		CMemStream oStream(oBuffer);

		ReadStream(*pTable, oStream, vStream);

		// Good rows of the same columns always read back.
		Rng rng(Hash(vInput));
		std::unique_ptr<CTable> pSource = TableLike(vInput);
		Fill(*pSource, rng);

		const Bytes vGood = WriteTable(*pSource);
		CBuffer oGood(vGood.data(), vGood.size());
		CMemStream oGoodStream(oGood);

		oGoodStream.Open();
		pTable->Read(oGoodStream);
		Check(WriteTable(*pTable) == vGood, "a table written from good rows does not read back");
	}

private:
	Schema m_oSchema;

	std::unique_ptr<CTable> TableLike(const Bytes& vInput)
	{
		Reader oInput(vInput);

		return m_oSchema.Table(oInput);
	}

	static void ReadStream(CTable& oTable, CMemStream& oStream, const Bytes& vStream)
	{
		oStream.Open();

		const size_t nBefore = GuardedBytes();

		ResetGuardedPeak();

		try
		{
			oTable.Read(oStream);
		}
		catch (const CStreamException&)
		{
			Check((oTable.RowCount() == 0) && (oTable.InsertedCount() == 0) && (oTable.UpdatedCount() == 0)
				&& (oTable.DeletedCount() == 0), "a failed read left rows or counts in the table");
			CheckMemory(nBefore, vStream.size());
			return;
		}

		CheckMemory(nBefore, vStream.size());

		Check(oStream.Position() <= vStream.size(), "the read ended past the stream");
		Check(WriteTable(oTable) == Normalised(oTable, vStream.data()),
			"written back, the table does not give the bytes it read");

		for (int r = 0; r < oTable.RowCount(); ++r)
			for (int c = 0; c < oTable.ColumnCount(); ++c)
			{
				const CField& oField = oTable.Row(r)[c];

				CheckFixedText(oField);
				oField.Format();
			}
	}

	// A fixed text that was read ends inside its column's slot: the rest of the row lies after it.
	static void CheckFixedText(const CField& oField)
	{
		const CColumn& oColumn = oField.Column();

		if ( (oColumn.ColType() != MDCT_FXDSTR) || oField.IsNull() )
			return;

		const size_t nSlot = static_cast<size_t>(oColumn.Length()) + 1;

		Check(wmemchr(oField.GetString(), L'\0', nSlot) != nullptr, "a fixed text was read without its end");
	}

	static void CheckMemory(size_t nBefore, size_t nStream)
	{
		const size_t nTaken = GuardedPeak() - nBefore;

		Check(nTaken <= 64 * nStream + 1024 * 1024, "reading a stream of " + Decimal(static_cast<long long>(nStream))
			+ " bytes took " + Decimal(static_cast<long long>(nTaken)) + " bytes of memory");
	}
};

} // namespace

std::unique_ptr<Target> MakeTableTarget()
{
	return std::unique_ptr<Target>(new TableTarget);
}

} // namespace Fuzz
