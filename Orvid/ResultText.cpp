#include <Orvid/ResultText.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <cwchar>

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

void CResultText::AppendField(const tchar* pszText, std::wstring& strText)
{
	if (wcspbrk(pszText, L"\t\r\n\"") == nullptr)
	{
		strText += pszText;
		return;
	}

	strText += L'"';

	for (const tchar* p = pszText; *p != L'\0'; ++p)
	{
		if (*p == L'"')
			strText += L'"';

		strText += *p;
	}

	strText += L'"';
}

std::wstring& CResultText::Block()
{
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

		AppendField(oTable.Column(nCol).Name(), strBlock);
	}

	strBlock += L"\r\n";
}

void CResultText::AppendRow(const CTable& oTable, int nRow)
{
	const CRow&   oRow     = oTable.Row(nRow);
	std::wstring& strBlock = Block();

	for (int nCol = 0; nCol < oTable.ColumnCount(); ++nCol)
	{
		if (nCol > 0)
			strBlock += L'\t';

		const CField& oField = oRow[nCol];

		if (!oField.IsNull())
			AppendField(oField.Format(), strBlock);
	}

	strBlock += L"\r\n";
}
