/*
 * Turns a whole result table into tab-separated text: a line of column names, then one line per
 * row, each ended by CR LF. The constructor does all the formatting, into a list of blocks, so a
 * long text is not copied again and again as it grows. Length() and Text() only add up or join the
 * finished blocks.
 */
#include <Orvid/ResultText.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <algorithm>

CResultText::CResultText(const CTable& oTable)
{
	AppendHeader(oTable);

	for (int nRow = 0; nRow < oTable.RowCount(); ++nRow)
		AppendRow(oTable, nRow);
}

size_t CResultText::Length() const
{
	size_t nLength = 0;

	for (const std::wstring& strBlock : m_vBlocks)
		nLength += strBlock.size();

	return nLength;
}

std::wstring CResultText::Text() const
{
	std::wstring strText;

	strText.reserve(Length());

	for (const std::wstring& strBlock : m_vBlocks)
		strText += strBlock;

	return strText;
}

void CResultText::AppendField(const tchar* pszText, size_t nLength, std::wstring& strText)
{
	const tchar* const pszEnd = pszText + nLength;

	// A tab, line end or quote would break the cell layout, so only such fields are quoted.
	if (std::find_if(pszText, pszEnd, [](tchar c) { return (c == L'\t') || (c == L'\r') || (c == L'\n') || (c == L'"'); })
	    == pszEnd)
	{
		strText.append(pszText, nLength);
		return;
	}

	strText += L'"';

	for (const tchar* p = pszText; p != pszEnd; ++p)
	{
		// A quote inside is doubled: a"b becomes "a""b".
		if (*p == L'"')
			strText += L'"';

		strText += *p;
	}

	strText += L'"';
}

std::wstring& CResultText::Block()
{
	// The size is checked only between lines, so no line is split over two blocks. The reference
	// holds until the next call, which may move the strings.
	if ( m_vBlocks.empty() || (m_vBlocks.back().size() >= BLOCK_CHARS) )
	{
		m_vBlocks.emplace_back();
		// Room for the last line that goes beyond the block's size.
		m_vBlocks.back().reserve(BLOCK_CHARS + BLOCK_CHARS / 16);
	}

	return m_vBlocks.back();
}

void CResultText::AppendHeader(const CTable& oTable)
{
	if (oTable.ColumnCount() == 0)
		return;

	std::wstring& strBlock = Block();

	for (int nCol = 0; nCol < oTable.ColumnCount(); ++nCol)
	{
		if (nCol > 0)
			strBlock += L'\t';

		const CString& strName = oTable.Column(nCol).Name();

		AppendField(strName, strName.Length(), strBlock);
	}

	strBlock += L"\r\n";
}

void CResultText::AppendRow(const CTable& oTable, int nRow)
{
	const CRow&   oRow     = oTable.Row(nRow);
	std::wstring& strBlock = Block();
	tchar         szBuffer[CField::TEXT_SIZE];

	for (int nCol = 0; nCol < oTable.ColumnCount(); ++nCol)
	{
		if (nCol > 0)
			strBlock += L'\t';

		const CField& oField = oRow[nCol];

		// The tab is already written, so later values stay under their columns.
		if (oField.IsNull())
			continue;

		size_t nLength = 0;
		const tchar* pszText = oField.DisplayText(szBuffer, nLength);

		AppendField(pszText, nLength, strBlock);
	}

	strBlock += L"\r\n";
}
