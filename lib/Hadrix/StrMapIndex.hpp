#pragma once
// A unique index on a string column (MDCT_FXDSTR or MDCT_VARSTR), over a hash map. Keys
// compare exactly (case-sensitively), whatever the column's case rule.

#include <Legacy/StrPtrMap.hpp>
#include <Hadrix/UniqIndex.hpp>

class CStrMapIndex : public CUniqIndex
{
public:
	CStrMapIndex(CTable& oTable, int nColumn);
	~CStrMapIndex() override;

	int RowCount() const override;
	void AddRow(const CRow& oRow) override;
	void RemoveRow(const CRow& oRow) override;
	void Truncate() override;
	CResultSet Select(const CValue& oValue) const override;
	void Reserve(int nRows) override;
	CRow* FindRow(const CValue& oValue) const override;

	//! The row holding the text, or null.
	CRow* FindRow(const tchar* pszValue) const;

private:
	CStrPtrMap	m_oMap;		//!< Copy of the text to row.
};
