#pragma once
// An index on a column whose values are unique.

#include <Hadrix/Index.hpp>

class CUniqIndex : public CIndex
{
public:
	CUniqIndex(CTable& oTable, int nColumn);
	~CUniqIndex() override;

	//! The row holding the value, or null.
	virtual CRow* FindRow(const CValue& oValue) const = 0;

	//! The largest entry count a map can be prepared for.
	static constexpr int MAX_RESERVE = 262151;
};
