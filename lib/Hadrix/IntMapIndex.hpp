#pragma once
// A unique index on an integer column (MDCT_INT or MDCT_IDENTITY), over a hash map.

#include <Legacy/IntPtrMap.hpp>
#include <Hadrix/UniqIndex.hpp>

class CIntMapIndex : public CUniqIndex
{
public:
	CIntMapIndex(CTable& oTable, int nColumn);
	~CIntMapIndex() override;

	int RowCount() const override;
	void AddRow(const CRow& oRow) override;
	void RemoveRow(const CRow& oRow) override;
	void Truncate() override;
	CResultSet Select(const CValue& oValue) const override;
	void Reserve(int nRows) override;
	CRow* FindRow(const CValue& oValue) const override;

	//! The row holding the integer, or null.
	CRow* FindRow(int nValue) const;

private:
	CIntPtrMap	m_oMap;		//!< Value to row.
};
