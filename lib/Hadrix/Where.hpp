#pragma once
// A condition on rows, for selections.

class CRow;

class CWhere
{
public:
	virtual ~CWhere() {}

	//! Whether the row is accepted.
	virtual bool Accept(const CRow& oRow) const = 0;
};
